#include "report/json_rows.h"

#include <cmath>
#include <cstring>

namespace planeframe {

namespace {

// The text of value into digits (64 bytes); returns its length.
std::size_t JsonNumberText(char* digits, double value) {
  if (!std::isfinite(value)) {
    std::memcpy(digits, "null", 4);
    return 4;
  }
  // The digits of nlohmann's serializer itself (its dump_float), so that a
  // number reads the same whichever way its document was written.
  const char* end = nlohmann::detail::to_chars(digits, digits + 64, JsonNumber(value));
  return static_cast<std::size_t>(end - digits);
}

}  // namespace

void AppendJsonNumber(std::string& out, double value) {
  char digits[64];
  out.append(digits, JsonNumberText(digits, value));
}

void RecentJsonNumbers::Append(std::string& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Fibonacci hashing: the top bits of the product mix all the bits of the
  // number, its low digits too.
  Entry& e = entries[(bits * 0x9E3779B97F4A7C15u) >> (64 - SlotBits)];
  if (e.length == 0 || e.bits != bits) {
    char digits[64];
    const std::size_t length = JsonNumberText(digits, value);
    if (length > sizeof e.text) {
      out.append(digits, length);
      return;
    }
    e.bits = bits;
    e.length = static_cast<unsigned char>(length);
    std::memcpy(e.text, digits, length);
  }
  out.append(e.text, e.length);
}

}  // namespace planeframe
