/*
 * Checks how text fields and whole records are turned into integers and doubles. Two helpers wrap
 * the field converters and turn a failed conversion into an empty optional, so that one comparison
 * covers both the status and the value. The field tests fix which blanks, signs, exponents and
 * ranges are accepted; the record test then runs several fields through one format and looks at
 * the variables behind the items. That last test reuses its variables from step to step, so the
 * order of its steps matters.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "textio/formatted_io.h"

namespace planeframe {
namespace {

using namespace std::string_view_literals;

// The value a field reads as, or nothing for a conversion error.
std::optional<std::int32_t> Integer(std::string_view field) {
  // No test expects -99, so a conversion that reports success without assigning shows up as a
  // mismatch.
  std::int32_t value = -99;
  if (!ConvertIntegerField(field, value)) return std::nullopt;
  return value;
}

// digits is the number of decimals implied when the field has no point of its own.
std::optional<double> Real(std::string_view field, int digits = 3) {
  double value = -99.0;
  if (!ConvertRealField(field, digits, value)) return std::nullopt;
  return value;
}

constexpr std::nullopt_t Error = std::nullopt;

TEST(FieldInput, IntegerFields) {
  EXPECT_EQ(Integer("        12"), 12);
  EXPECT_EQ(Integer("12        "), 12);
  // Blanks between digits are dropped, not read as zeros: this is 12, not 102.
  EXPECT_EQ(Integer("  1 2"), 12);
  EXPECT_EQ(Integer("-  7"), -7);
  EXPECT_EQ(Integer("+ 5"), 5);
  EXPECT_EQ(Integer("          "), 0);
  EXPECT_EQ(Integer(""), 0);
  EXPECT_EQ(Integer("-"), 0);
  EXPECT_EQ(Integer("2147483647"), 2147483647);
  EXPECT_EQ(Integer("-2147483648"), INT32_MIN);
  // The limit is on the value, not on the count of digits.
  EXPECT_EQ(Integer("00000000000000000001"), 1);
  EXPECT_EQ(Integer("2147483648"), Error);
  EXPECT_EQ(Integer("-2147483649"), Error);
  EXPECT_EQ(Integer("99999999999999999999"), Error);
  EXPECT_EQ(Integer("1.5"), Error);
  EXPECT_EQ(Integer("1E3"), Error);
  EXPECT_EQ(Integer("\t1"), Error);
  EXPECT_EQ(Integer("1\t"), Error);
  EXPECT_EQ(Integer("1 \t "), Error);
  EXPECT_EQ(Integer("1-"), Error);
  EXPECT_EQ(Integer("--1"), Error);
  EXPECT_EQ(Integer("1_0"), Error);
}

TEST(FieldInput, RealFields) {
  EXPECT_EQ(Real("      1234"), 1.234);
  EXPECT_EQ(Real("     1234."), 1234.0);
  EXPECT_EQ(Real("  1.234E2 "), 123.4);
  EXPECT_EQ(Real("  1.234D+2"), 123.4);
  // The implied decimals hold beside an exponent too: 15 becomes 0.015, times 10^2 gives 1.5.
  EXPECT_EQ(Real("      15E2"), 1.5);
  EXPECT_EQ(Real("  1 2 3 4 "), 1.234);
  EXPECT_EQ(Real("    -0.5  "), -0.5);
  EXPECT_EQ(Real("          "), 0.0);
  EXPECT_EQ(Real(""), 0.0);
  EXPECT_EQ(Real("+"), 0.0);
  EXPECT_EQ(Real("15", 0), 15.0);
  EXPECT_EQ(Real("15"), 0.015);
  // A sign after the digits starts an exponent without any letter: 1.5 times 10^-2.
  EXPECT_EQ(Real("1.5-2"), 0.015);
  EXPECT_EQ(Real("1.5 -2"), 0.015);
  EXPECT_EQ(Real("1.5d2"), 150.0);
  EXPECT_EQ(Real("1.5q-02"), 0.015);
  // An exponent left without digits counts as zero.
  EXPECT_EQ(Real("1.5e"), 1.5);
  EXPECT_EQ(Real("1.5E+"), 1.5);
  EXPECT_EQ(Real("1.5+"), 1.5);
  EXPECT_EQ(Real("1.5E0000000000000000002"), 150.0);
  // Leading control whitespace is skipped here, while an integer field rejects a tab; after a sign
  // or the digits it is an error here too.
  EXPECT_EQ(Real("\t \v\f\r2."), 2.0);
  EXPECT_EQ(Real("- 2."), -2.0);
  EXPECT_EQ(Real("1.2.3"), Error);
  EXPECT_EQ(Real("1.5E2.0"), Error);
  EXPECT_EQ(Real("12A"), Error);
  EXPECT_EQ(Real("1E2+3"), Error);
  EXPECT_EQ(Real("1E+-2"), Error);
  EXPECT_EQ(Real("1.5E2E3"), Error);
  EXPECT_EQ(Real("1-2-3"), Error);
  EXPECT_EQ(Real("--1"), Error);
  EXPECT_EQ(Real("+.-1"), Error);
  EXPECT_EQ(Real(".E5"), 0.0);
  EXPECT_EQ(Real("1_0."), Error);
  EXPECT_EQ(Real("1.5\t"), Error);
  EXPECT_EQ(Real(" -\t1."), Error);
  EXPECT_EQ(Real("1.\v"), Error);
}

TEST(FieldInput, NonFiniteWordsAreNoNumbers) {
  for (const char* word : {"  Infinity", "-infinity", "\t+INFINITY", "   nAn", "NaN", "Inf",
                           "Infinity ", "-NaN", "- Infinity"}) {
    EXPECT_EQ(Real(word), Error) << word;
  }
}

TEST(FieldInput, RangeAndRounding) {
  EXPECT_EQ(Real("1E400"), Error);
  EXPECT_EQ(Real("1E99999999999999999999"), Error);
  EXPECT_EQ(Real("1.7976931348623159E308"), Error);
  EXPECT_EQ(Real("1.7976931348623158E308"), DBL_MAX);
  EXPECT_EQ(Real("1E-400"), 0.0);
  // -0.0 compares equal to 0.0, so only signbit shows that underflow keeps the sign.
  EXPECT_TRUE(std::signbit(*Real("-1E-400")));
  EXPECT_EQ(Real("1E-99999999999999999999"), 0.0);
  EXPECT_EQ(Real("0.000E99999999999999999999"), 0.0);
  // Half the smallest subnormal is about 2.47E-324: 2.5E-324 rounds up to that subnormal, 2.4E-324
  // down to zero.
  EXPECT_EQ(Real("2.5E-324"), 4.9406564584124654e-324);
  EXPECT_EQ(Real("2.4E-324"), 0.0);
  EXPECT_EQ(Real("2.2250738585072011E-308"), 2.2250738585072009e-308);
  // Correct rounding: 2^53 + 1 lies halfway and goes to the even neighbour;
  // a digit far to the right breaks the tie.
  EXPECT_EQ(Real("9007199254740993."), 9007199254740992.0);
  EXPECT_EQ(Real("9007199254740993.00000000000000000000000000000000000000000000000000000000001"),
            9007199254740994.0);
  EXPECT_EQ(Real("0.1000000000000000055511151231257827"), 0.1);
}

TEST(FieldInput, Records) {
  std::int32_t a = -1, b = -1, c = -1;
  double x = -1.0, y = -1.0, z = -1.0;
  InputItem member[] = {a, b, x, y, z};
  ASSERT_TRUE(ConvertRecord(MemberFormat, "1,2,3.0,4.0,5.0", member));
  EXPECT_EQ((std::tuple{a, b, x, y, z}), (std::tuple{1, 2, 3.0, 4.0, 5.0}));

  // Fields beyond a short record read as blanks; a comma first reads zero.
  InputItem node[] = {x, y, a, b, c};
  ASSERT_TRUE(ConvertRecord(NodeFormat, "     1.500    -2.250", node));
  EXPECT_EQ((std::tuple{x, y, a, b, c}), (std::tuple{1.5, -2.25, 0, 0, 0}));
  // The items still hold the last record's values, so the expected 0.0 proves that the empty first
  // field is assigned.
  ASSERT_TRUE(ConvertRecord(NodeFormat, ",     4.000    1 0 1 what follows is never looked at", node));
  EXPECT_EQ((std::tuple{x, y, a, b, c}), (std::tuple{0.0, 4.0, 1, 0, 1}));

  // A comma ends the field right after its text.
  InputItem load[] = {a, x};
  ASSERT_TRUE(ConvertRecord(MemberLoadFormat, "    4  -2.5E1,", load));
  EXPECT_EQ((std::tuple{a, x}), (std::tuple{4, -25.0}));

  // The fields before a failing one are assigned, the rest untouched.
  a = b = -1;
  x = y = z = -1.0;
  // The fourth field fails, so y and z keep the -1.0 just set, although the fifth field would read
  // as 5.0.
  EXPECT_FALSE(ConvertRecord(MemberFormat, "    1    2       3.0    1.2.3       5.0", member));
  EXPECT_EQ((std::tuple{a, b, x, y, z}), (std::tuple{1, 2, 3.0, -1.0, -1.0}));
}

}  // namespace
}  // namespace planeframe
