/*
 * Turns numbers and text into the strings that the page, figures and JSON show. FieldText repeats
 * a field of the results file, and ShowsNumber and PrintsAsZero then judge that printed text, not
 * the value behind it. ShortNumber and ScientificText format values directly with snprintf and
 * share their words for Infinity and NaN.
 */
#include "report/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace planeframe {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FieldText(const FieldDescriptor& d, double value) {
  char field[64];
  // Keeps the rendered field within the buffer, whatever width the descriptor asks for.
  const int width = std::min(d.width, static_cast<int>(sizeof field));
  FieldDescriptor one = d;
  one.repeat = 1;
  one.width = width;
  RenderField(one, OutputItem(value), field);
  int first = 0;
  int last = width;
  while (first < last && field[first] == ' ') ++first;
  while (last > first && field[last - 1] == ' ') --last;
  return std::string(field + first, field + last);
}

bool ShowsNumber(std::string_view fieldText) {
  return !fieldText.empty() && fieldText.find('*') == std::string_view::npos &&
         fieldText.find("Infinity") == std::string_view::npos &&
         fieldText.find("NaN") == std::string_view::npos;
}

std::string ScientificText(double value) {
  if (value == 0.0) return "0";
  if (!std::isfinite(value)) return ShortNumber(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", value);
  // "3.2e-07": the mantissa, then the exponent's sign and digits.
  const std::string_view all(text);
  // snprintf has already rounded, so the exponent fits the mantissa: 9.96 arrives as "1.0e+01",
  // not as 10.0 with exponent 0.
  const std::size_t e = all.find('e');
  std::string out(all.substr(0, e));
  int exponent = std::atoi(text + e + 1);
  // A power of 10⁰ is left out: 3.2 gives "3.2".
  if (exponent == 0) return out;
  out += " × 10";
  static constexpr const char* Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  if (exponent < 0) {
    out += "⁻";
    exponent = -exponent;
  }
  // atoi has dropped the leading zero of "-07", so one superscript follows the minus. The table
  // holds strings because each superscript takes several bytes in UTF-8.
  const std::string digits = std::to_string(exponent);
  for (char d : digits) out += Superscripts[d - '0'];
  return out;
}

bool PrintsAsZero(std::string_view fieldText) {
  bool digit = false;
  for (char c : fieldText) {
    if (c >= '1' && c <= '9') return false;
    if (c == '0') digit = true;
    if (c == '*' || c == 'I' || c == 'N') return false;
  }
  // A text without any digit, such as an empty one, is not a zero.
  return digit;
}

std::string ShortNumber(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  // Only a negative zero prints as "-0"; %g keeps significant digits, so a small negative value
  // keeps its sign and its size.
  if (std::string_view(text) == "-0") return "0";
  return text;
}

}  // namespace planeframe
