/*
 * Checks how integers, reals and text are written into fields of fixed width, and how such fields
 * join into a record. Written renders one item under one descriptor and Record a list of items
 * under a whole format; both return the characters between brackets, so that a test compares
 * padding as well as digits. The cases sit mostly at the edges: a value that just fits or just
 * fails to, rounding that carries into a new digit, signs of zero, and values that are not finite.
 * A value too wide for its field gives asterisks across the full width.
 */
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "textio/formatted_io.h"

namespace planeframe {
namespace {

using namespace std::string_view_literals;

// Parsed at compile time; only the first descriptor is taken, so the notation should describe a
// single field.
consteval FieldDescriptor Field(std::string_view notation) { return ParseFormat(notation).descriptors[0]; }

// The field as written, between brackets so that its blanks show.
std::string Written(const FieldDescriptor& d, OutputItem item) {
  // The width must not exceed this buffer; the widest field used here is 30. The string is cut by
  // d.width, so no terminating null is needed.
  char out[64];
  RenderField(d, item, out);
  return "[" + std::string(out, static_cast<std::size_t>(d.width)) + "]";
}

// The span points into the list's own array, which lives until the calling expression ends, so it
// must not be kept beyond the call.
std::string Record(const Format& format, std::initializer_list<OutputItem> items) {
  char out[256];
  const int length = RenderRecord(format, std::span(items.begin(), items.size()), out);
  return "[" + std::string(out, static_cast<std::size_t>(length)) + "]";
}

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(FieldOutput, IntegerFields) {
  EXPECT_EQ(Written(Field("I2"), 7), "[ 7]");
  EXPECT_EQ(Written(Field("I2"), 100), "[**]");
  EXPECT_EQ(Written(Field("I2"), -5), "[-5]");
  EXPECT_EQ(Written(Field("I2"), -10), "[**]");
  EXPECT_EQ(Written(Field("I8"), 12), "[      12]");
  EXPECT_EQ(Written(Field("I10"), 0), "[         0]");
  EXPECT_EQ(Written(Field("I10"), 2147483647), "[2147483647]");
  // The minus sign takes a column: ten digits and a sign need eleven.
  EXPECT_EQ(Written(Field("I10"), INT32_MIN), "[**********]");
  EXPECT_EQ(Written(Field("I11"), INT32_MIN), "[-2147483648]");
}

TEST(FieldOutput, FixedPointFields) {
  EXPECT_EQ(Written(Field("F8.2"), 0.125), "[    0.13]");  // an exact half goes up
  EXPECT_EQ(Written(Field("F8.2"), -0.125), "[   -0.13]");
  EXPECT_EQ(Written(Field("F8.2"), 2.675), "[    2.67]");  // stored just below the half
  // The sign is dropped when every written digit is zero; -0.006 below rounds to a nonzero digit
  // and keeps it.
  EXPECT_EQ(Written(Field("F8.2"), -0.004), "[    0.00]");
  EXPECT_EQ(Written(Field("F8.2"), -0.0), "[    0.00]");
  EXPECT_EQ(Written(Field("F8.2"), -1e-300), "[    0.00]");
  EXPECT_EQ(Written(Field("F8.2"), -0.006), "[   -0.01]");
  EXPECT_EQ(Written(Field("F8.2"), 12345.678), "[12345.68]");
  EXPECT_EQ(Written(Field("F8.2"), -12345.678), "[********]");
  // Rounding comes before the width check: the carry gives -1000.00, which fills the eight columns
  // exactly.
  EXPECT_EQ(Written(Field("F8.2"), -999.999), "[-1000.00]");
  EXPECT_EQ(Written(Field("F8.2"), 9.996), "[   10.00]");
  EXPECT_EQ(Written(Field("F8.2"), 99999.996), "[********]");  // the carry makes it too wide
  // This value is exactly 2^-9, a true half at the ninth decimal, and goes up; rounding to even
  // would give 0.00195312.
  EXPECT_EQ(Written(Field("F12.8"), 0.001953125), "[  0.00195313]");
  EXPECT_EQ(Written(Field("F12.8"), -0.5), "[ -0.50000000]");
  EXPECT_EQ(Written(Field("F12.4"), 1.0E12), "[************]");
  EXPECT_EQ(Written(Field("F12.4"), DBL_MAX), "[************]");
  EXPECT_EQ(Written(Field("F10.3"), 5.0), "[     5.000]");
  // The digits are those of the stored double, which lies just below 10^23.
  EXPECT_EQ(Written(Field("F30.2"), 1.0E23), "[    99999999999999991611392.00]");
  EXPECT_EQ(Written(Field("F12.8"), 5e-324), "[  0.00000000]");
  // The "0" before the point only where the field has room to spare.
  EXPECT_EQ(Written(Field("F4.2"), 0.5), "[0.50]");
  EXPECT_EQ(Written(Field("F3.2"), 0.5), "[.50]");
  EXPECT_EQ(Written(Field("F4.2"), -0.5), "[-.50]");
  EXPECT_EQ(Written(Field("F4.2"), -0.005), "[-.01]");  // stored just above the half
  EXPECT_EQ(Written(Field("F3.2"), -0.5), "[***]");
  EXPECT_EQ(Written(Field("F8.0"), 0.5), "[      1.]");
  EXPECT_EQ(Written(Field("F2.0"), 0.4), "[0.]");
}

TEST(FieldOutput, ExponentFields) {
  EXPECT_EQ(Written(Field("D10.3"), 12.5), "[ 0.125D+02]");
  EXPECT_EQ(Written(Field("D10.3"), -12.5), "[-0.125D+02]");
  // The zero before the point gives way first; one column less and even -.125D+02 no longer fits.
  EXPECT_EQ(Written(Field("D9.3"), -12.5), "[-.125D+02]");
  EXPECT_EQ(Written(Field("D8.3"), -12.5), "[********]");
  EXPECT_EQ(Written(Field("D10.2"), 12.5), "[  0.13D+02]");
  EXPECT_EQ(Written(Field("D10.3"), 0.0), "[ 0.000D+00]");
  EXPECT_EQ(Written(Field("D10.3"), -0.0), "[ 0.000D+00]");
  EXPECT_EQ(Written(Field("D10.3"), 0.0001), "[ 0.100D-03]");
  // Rounding to three digits carries 0.9996 to 1.000, so the mantissa goes back to 0.100 and the
  // exponent rises by one.
  EXPECT_EQ(Written(Field("D10.3"), 0.9996), "[ 0.100D+01]");
  // An exponent of three digits takes the column of the letter D, so the field keeps its width.
  EXPECT_EQ(Written(Field("D10.3"), 1.0E100), "[ 0.100+101]");
  EXPECT_EQ(Written(Field("D10.3"), 1.0E-100), "[ 0.100D-99]");
  // The value is 0.99996 times 10^99; the carry alone lifts the exponent to 100 and so drops the
  // letter.
  EXPECT_EQ(Written(Field("D10.3"), 9.9996E98), "[ 0.100+100]");
  EXPECT_EQ(Written(Field("D10.3"), -DBL_MAX), "[-0.180+309]");
  EXPECT_EQ(Written(Field("D10.3"), 5e-324), "[ 0.494-323]");
  EXPECT_EQ(Written(Field("D10.3"), -2.2250738585072009e-308), "[-0.223-307]");
  EXPECT_EQ(Written(Field("D15.3"), 1.5), "[      0.150D+01]");
}

// Short text is set to the right, long text keeps its first characters, and bytes above 127 pass
// unchanged.
TEST(FieldOutput, TextFields) {
  EXPECT_EQ(Written(Field("A8"), "NO."sv), "[     NO.]");
  EXPECT_EQ(Written(Field("A9"), "M1(tfm)"sv), "[  M1(tfm)]");
  EXPECT_EQ(Written(Field("A4"), "ABCDEFGH"sv), "[ABCD]");
  EXPECT_EQ(Written(Field("A4"), "\x8e\xb2\x97\xcd"sv), "[\x8e\xb2\x97\xcd]");
}

// These words follow one blank and are padded on the right, so the field needs one column more
// than the word: -Infinity fits ten columns, not nine. A NaN shows no sign.
TEST(FieldOutput, NonFiniteValues) {
  EXPECT_EQ(Written(Field("F12.4"), NaN), "[ NaN        ]");
  EXPECT_EQ(Written(Field("F12.4"), -NaN), "[ NaN        ]");
  EXPECT_EQ(Written(Field("F12.4"), -Infinity), "[ -Infinity  ]");
  EXPECT_EQ(Written(Field("F9.2"), Infinity), "[ Infinity]");
  EXPECT_EQ(Written(Field("F9.2"), -Infinity), "[*********]");
  EXPECT_EQ(Written(Field("F8.2"), Infinity), "[********]");
  EXPECT_EQ(Written(Field("D10.3"), -Infinity), "[ -Infinity]");
  EXPECT_EQ(Written(Field("F4.1"), NaN), "[ NaN]");
  EXPECT_EQ(Written(Field("F3.1"), NaN), "[***]");
}

TEST(FieldOutput, Records) {
  EXPECT_EQ(Record(NodeFormat, {0.0, 3.5, 1, 1, 0}), "[     0.000     3.500     1 1 0]");
  EXPECT_EQ(Record(DisplacementRowFormat, {100, 0.5, -0.25, NaN}),
            "[      **  0.50000000 -0.25000000 NaN        ]");
  EXPECT_EQ(Record(MemberHeaderFormat, {"NO."sv, "N(i)"sv, "Q(i)"sv, "N(j)"sv, "Q(j)"sv, "M(i)"sv, "M1(tfm)"sv}),
            "[      NO.     N(i)    Q(i)    N(j)    Q(j)     M(i)  M1(tfm)]");
  // An overflow fills only its own field with asterisks, and the columns after it stay in place.
  EXPECT_EQ(Record(MemberRowFormat, {7, 1.0, -2.0, 1.0E9, 0.0, 2.5, -2.5}),
            "[        7     1.00   -2.00********    0.00     2.50    -2.50]");
  EXPECT_EQ(Record(MemberLoadFormat, {3, -1.5}), "[    3     -0.150D+01]");
}

}  // namespace
}  // namespace planeframe
