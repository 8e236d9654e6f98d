// Conversion of I, F and D fields and the cutting of an input record into
// fields by column. Blanks inside a numeric field carry no value; a real is
// converted to the double nearest to the decimal value that its field spells.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "textio/formatted_io.h"

namespace planeframe {
namespace {

// Widest field a format of the program may have.
constexpr int MaxFieldWidth = 256;

// Significant mantissa digits kept for the conversion. Deciding between two
// neighbouring doubles never needs more than 768 of them; every digit further
// right only tells whether something nonzero follows, and one sticky digit
// "1" carries that.
constexpr int MaxKeptDigits = 780;

// Exponents are counted up to this bound and no further: beyond it every
// field of any sensible width overflows or underflows all the same.
constexpr std::int64_t ExponentCap = 100'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool ConvertIntegerField(std::string_view field, std::int32_t& value) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648) return false;
  }
  if (!negative && magnitude > 2147483647) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool ConvertRealField(std::string_view field, int digits, double& value) {
  std::size_t i = 0;
  while (i < field.size() && IsLeadingSpace(field[i])) ++i;

  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';

  // The mantissa, as its significant digits (leading zeros dropped) and the
  // count of digits seen after the point.
  char text[MaxKeptDigits + 32];
  int kept = 0;
  std::int64_t dropped = 0;  // significant digits beyond the kept ones
  bool sticky = false;       // a nonzero digit among the dropped ones
  bool anyDigit = false;
  bool point = false;
  std::int64_t fractionDigits = 0;

  enum { Mantissa, AfterLetter, ExponentDigits } state = Mantissa;
  bool exponentNegative = false;
  std::int64_t exponent = 0;

  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (state == Mantissa) {
      if (IsDigit(c)) {
        anyDigit = true;
        if (point) ++fractionDigits;
        if (kept == 0 && c == '0') continue;
        if (kept < MaxKeptDigits) {
          text[kept++] = c;
        } else {
          ++dropped;
          sticky = sticky || c != '0';
        }
      } else if (c == '.' && !point) {
        point = true;
      } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
        state = AfterLetter;
      } else if ((c == '+' || c == '-') && anyDigit) {
        // A sign right after the mantissa's digits starts the exponent; a
        // second sign in front of them is no number.
        exponentNegative = c == '-';
        state = ExponentDigits;
      } else {
        return false;
      }
    } else if (IsDigit(c)) {
      exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
      state = ExponentDigits;
    } else if (state == AfterLetter && (c == '+' || c == '-')) {
      exponentNegative = c == '-';
      state = ExponentDigits;
    } else {
      return false;
    }
  }

  if (kept == 0) {
    // No nonzero digit: zero whatever the exponent; a bare sign gives 0.0.
    value = negative && anyDigit ? -0.0 : 0.0;
    return true;
  }

  // Value = kept digits * 10^power. Without a point the last `digits`
  // mantissa digits are decimals, exponent or not.
  std::int64_t power = dropped - (point ? fractionDigits : digits) + (exponentNegative ? -exponent : exponent);
  // The kept digits put the value in [10^(p-1), 10^p) with p = kept + power.
  const std::int64_t magnitudeOrder = kept + power;
  int length = kept;
  if (sticky) {
    text[length++] = '1';
    --power;
  }
  text[length++] = 'e';
  const auto written = std::to_chars(text + length, text + sizeof text, power);
  assert(written.ec == std::errc{});
  double magnitude = 0.0;
  const auto read = std::from_chars(text, written.ptr, magnitude);
  if (read.ec == std::errc::result_out_of_range) {
    // Out of range at 1 or above is too large, below 1 too small.
    if (magnitudeOrder >= 1) return false;
    magnitude = 0.0;
  } else {
    assert(read.ec == std::errc{} && read.ptr == written.ptr);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ConvertRecord(const Format& format, std::string_view record, std::span<const InputItem> items) {
  std::size_t column = 0;  // characters of the record before the next field
  std::size_t next = 0;
  for (int i = 0; i < format.count; ++i) {
    const FieldDescriptor& d = format.descriptors[i];
    if (d.kind == 'X') {
      column += static_cast<std::size_t>(d.width);
      continue;
    }
    assert(d.width <= MaxFieldWidth);
    for (int r = 0; r < d.repeat; ++r) {
      // The field's characters up to its width, a comma or the record's end;
      // columns missing at the end of the record read as blanks.
      char text[MaxFieldWidth];
      int length = 0;
      bool comma = false;
      while (length < d.width && column < record.size()) {
        const char c = record[column++];
        if (c == ',') {
          comma = true;
          break;
        }
        text[length++] = c;
      }
      if (!comma) {
        std::memset(text + length, ' ', static_cast<std::size_t>(d.width - length));
        length = d.width;
      }
      const std::string_view field(text, static_cast<std::size_t>(length));

      assert(next < items.size());
      const InputItem& item = items[next++];
      bool converted = false;
      if (d.kind == 'I') {
        assert(item.integer != nullptr);
        converted = ConvertIntegerField(field, *item.integer);
      } else {
        assert((d.kind == 'F' || d.kind == 'D') && item.real != nullptr);
        converted = ConvertRealField(field, d.digits, *item.real);
      }
      if (!converted) return false;
    }
  }
  assert(next == items.size());
  return true;
}

}  // namespace planeframe
