#include "report/json_rows.h"

#include <cmath>

namespace planeframe {

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The digits of nlohmann's serializer itself (its dump_float), so that a
  // number reads the same whichever way its document was written.
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, JsonNumber(value));
  out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace planeframe
