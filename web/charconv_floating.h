// The floating-point std::to_chars and std::from_chars for the WebAssembly
// build, whose C++ library (emscripten's libc++) lacks them; put before
// every source of that build with -include, nowhere else.
//
// Only what the core and the report ask of them: to_chars with a format and
// a precision, from_chars of a decimal number. Both go through the C
// library, whose printf writes the exact decimal expansion of a double at
// any precision and whose strtod rounds a decimal value exactly, subnormals
// included: the same digits and the same doubles as the native builds'
// library. Out of range, as there: a value beyond the largest double, or a
// nonzero one that rounds to zero.
#pragma once
#if defined(__cplusplus) && defined(__EMSCRIPTEN__)

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* const pattern = format == chars_format::fixed        ? "%.*f"
                              : format == chars_format::scientific ? "%.*e"
                                                                   : "%.*g";
  const std::size_t room = static_cast<std::size_t>(last - first);
  // snprintf writes a terminating zero, which may not fit where the
  // characters just do.
  std::string text(room + 1, '\0');
  const int length = std::snprintf(text.data(), text.size(), pattern, precision, value);
  if (length < 0 || static_cast<std::size_t>(length) > room) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), static_cast<std::size_t>(length));
  return {first + length, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  // strtod would also skip blanks and take a plus sign or hexadecimal
  // digits, which from_chars refuses.
  if (first == last || *first == ' ' || *first == '+') return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  const std::size_t used = static_cast<std::size_t>(end - text.c_str());
  if (used == 0 || (text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))) {
    return {first, errc::invalid_argument};
  }
  const char* const stop = first + used;
  bool nonzeroDigit = false;
  bool letters = false;
  for (const char* c = first; c != stop && *c != 'e' && *c != 'E'; ++c) {
    if (*c >= '1' && *c <= '9') nonzeroDigit = true;
    if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')) letters = true;
  }
  if (!letters && (std::isinf(parsed) || (parsed == 0.0 && nonzeroDigit))) {
    return {stop, errc::result_out_of_range};
  }
  value = parsed;
  return {stop, errc{}};
}

}  // namespace std

#endif
