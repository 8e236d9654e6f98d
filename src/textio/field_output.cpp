// Rendering of I, F, D and A fields and the assembly of a fixed-layout
// record. A real is printed from the exact decimal value of the stored
// double, rounded once at the last printed place with halves away from zero,
// so that every echoed and reported number is reproducible digit for digit.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/formatted_io.h"

namespace planeframe {
namespace {

// Longest record that a format of the program can build (the header promises
// the caller's buffer this much room).
[[maybe_unused]] constexpr int MaxFormattedLength = 256;  // (read by an assertion only)

// Room for the exact expansion of any finite double: the smallest subnormal
// needs 1074 digits after "0.", the largest double 309 integer digits.
constexpr int MaxExpansionLength = 1100;

// The exact decimal value of a finite magnitude: 0.d1d2...dn times ten to the
// power `point`, with d1 not 0 and no trailing zeros; `count` is 0 for zero.
struct ExactDecimal {
  char buffer[MaxExpansionLength];
  const char* digits;
  int count;
  int point;
};

void ExpandExactly(double magnitude, ExactDecimal& x) {
  // magnitude = m * 2^(exponent - 53) with m an integer below 2^53, so it has
  // at most 53 - exponent binary places, and each one needs exactly one
  // decimal place; no double has a place below 2^-1074.
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int places = std::clamp(53 - exponent, 0, 1074);
  char* const first = x.buffer;
  const auto result = std::to_chars(first, first + MaxExpansionLength, magnitude,
                                    std::chars_format::fixed, places);
  assert(result.ec == std::errc{});
  char* begin = first;
  char* end = result.ptr;
  char* const dot = std::find(begin, end, '.');
  int point = static_cast<int>(dot - begin);
  if (dot != end) {
    // Close the gap of the point: move the integer digits one place right.
    std::memmove(begin + 1, begin, static_cast<std::size_t>(point));
    ++begin;
  }
  while (begin != end && *begin == '0') {
    ++begin;
    --point;
  }
  while (end != begin && end[-1] == '0') --end;
  x.digits = begin;
  x.count = static_cast<int>(end - begin);
  x.point = x.count == 0 ? 0 : point;
}

// Rounds x to its first `keep` digits (zeros beyond its own digits), a
// remainder of half or more rounding up. Writes the digits of the rounded
// integer into out, without leading zeros, and returns how many: 0 when it
// is zero, keep + 1 when a carry ran out of the first digit.
int RoundDigits(const ExactDecimal& x, int keep, char* out) {
  if (keep < 0 || x.count == 0) return 0;  // zero, or below a tenth of the place
  assert(keep < MaxExpansionLength);
  const bool up = keep < x.count && x.digits[keep] >= '5';
  for (int i = 0; i < keep; ++i) out[i] = i < x.count ? x.digits[i] : '0';
  if (!up) return keep;
  int i = keep - 1;
  while (i >= 0 && out[i] == '9') out[i--] = '0';
  if (i >= 0) {
    ++out[i];
    return keep;
  }
  std::memmove(out + 1, out, static_cast<std::size_t>(keep));
  out[0] = '1';
  return keep + 1;
}

void FillAsterisks(int width, char* out) { std::memset(out, '*', static_cast<std::size_t>(width)); }

// Writes NaN and the infinities as words; false for a finite value.
bool RenderNonFinite(double value, int width, char* out) {
  const char* word = nullptr;
  if (std::isnan(value)) {
    word = " NaN";
  } else if (std::isinf(value)) {
    word = value < 0 ? " -Infinity" : " Infinity";
  } else {
    return false;
  }
  const int length = static_cast<int>(std::strlen(word));
  if (length > width) {
    FillAsterisks(width, out);
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(width));
    std::memcpy(out, word, static_cast<std::size_t>(length));
  }
  return true;
}

void RenderInteger(std::int32_t value, int width, char* out) {
  char digits[12];
  int count = 0;
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int needed = count + (value < 0 ? 1 : 0);
  if (needed > width) return FillAsterisks(width, out);
  std::memset(out, ' ', static_cast<std::size_t>(width));
  char* p = out + width - needed;
  if (value < 0) *p++ = '-';
  while (count > 0) *p++ = digits[--count];
}

void RenderFixed(double value, int width, int decimals, char* out) {
  if (RenderNonFinite(value, width, out)) return;
  ExactDecimal x;
  ExpandExactly(std::fabs(value), x);
  // The magnitude times 10^decimals, rounded to an integer.
  char rounded[MaxExpansionLength];
  const int count = RoundDigits(x, x.point + decimals, rounded);
  const bool minus = std::signbit(value) && count > 0;
  const int integerDigits = std::max(count - decimals, 0);
  const int needed = decimals + 1 + integerDigits + (minus ? 1 : 0);
  if (needed > width) return FillAsterisks(width, out);
  // A magnitude below 1 gets its "0" only where the field has room to spare.
  const bool leadingZero = integerDigits == 0 && needed < width;
  std::memset(out, ' ', static_cast<std::size_t>(width));
  char* p = out + width - needed - (leadingZero ? 1 : 0);
  if (minus) *p++ = '-';
  if (leadingZero) *p++ = '0';
  std::memcpy(p, rounded, static_cast<std::size_t>(integerDigits));
  p += integerDigits;
  *p++ = '.';
  for (int i = count - decimals; i < count; ++i) *p++ = i >= 0 ? rounded[i] : '0';
}

void RenderExponent(double value, int width, int digits, char* out) {
  if (RenderNonFinite(value, width, out)) return;
  ExactDecimal x;
  ExpandExactly(std::fabs(value), x);
  char rounded[MaxExpansionLength];
  int exponent = 0;
  bool minus = false;
  if (x.count == 0) {
    std::memset(rounded, '0', static_cast<std::size_t>(digits));
  } else {
    exponent = x.point;
    if (RoundDigits(x, digits, rounded) > digits) ++exponent;  // 0.999.. became 0.100..
    minus = std::signbit(value);
  }
  const int needed = digits + 1 + 4 + (minus ? 1 : 0);
  if (needed > width) return FillAsterisks(width, out);
  const bool leadingZero = needed < width;
  std::memset(out, ' ', static_cast<std::size_t>(width));
  char* p = out + width - needed - (leadingZero ? 1 : 0);
  if (minus) *p++ = '-';
  if (leadingZero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, rounded, static_cast<std::size_t>(digits));
  p += digits;
  // Two exponent digits after the letter; three in place of the letter.
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude <= 99) *p++ = 'D';
  *p++ = exponent < 0 ? '-' : '+';
  if (magnitude > 99) *p++ = static_cast<char>('0' + magnitude / 100);
  magnitude %= 100;
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
}

void RenderText(std::string_view text, int width, char* out) {
  const int length = static_cast<int>(std::min(text.size(), static_cast<std::size_t>(width)));
  std::memset(out, ' ', static_cast<std::size_t>(width - length));
  std::memcpy(out + width - length, text.data(), static_cast<std::size_t>(length));
}

}  // namespace

void RenderField(const FieldDescriptor& d, const OutputItem& item, char* out) {
  switch (d.kind) {
    case 'I':
      assert(item.kind == OutputItem::Integer);
      return RenderInteger(item.integer, d.width, out);
    case 'F':
      assert(item.kind == OutputItem::Real);
      return RenderFixed(item.real, d.width, d.digits, out);
    case 'D':
      assert(item.kind == OutputItem::Real);
      return RenderExponent(item.real, d.width, d.digits, out);
    case 'A':
      assert(item.kind == OutputItem::Text);
      return RenderText(item.text, d.width, out);
    default:
      assert(false && "not a data field");
  }
}

int RenderRecord(const Format& format, std::span<const OutputItem> items, char* out) {
  int reach = 0;
  for (int i = 0; i < format.count; ++i) reach += format.descriptors[i].repeat * format.descriptors[i].width;
  assert(reach <= MaxFormattedLength);
  std::memset(out, ' ', static_cast<std::size_t>(reach));
  int column = 0;    // columns before the current one
  int furthest = 0;  // last column a data field filled
  std::size_t next = 0;
  for (int i = 0; i < format.count; ++i) {
    const FieldDescriptor& d = format.descriptors[i];
    if (d.kind == 'X') {
      column += d.width;
      continue;
    }
    for (int r = 0; r < d.repeat; ++r) {
      assert(next < items.size());
      RenderField(d, items[next++], out + column);
      column += d.width;
      furthest = column;
    }
  }
  assert(next == items.size());
  return furthest;
}

}  // namespace planeframe
