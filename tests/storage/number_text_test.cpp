/*
 * Tests the number text used in storage: parse_number() takes strict decimal text within a given
 * range and gives nullopt for anything else, and format_number() writes short text. The last test
 * joins the two, as a stored value must come back through the parser within the precision that was
 * written.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/storage/ini.h"

namespace pel {
namespace {

// Also a boundary: 1000000000 is accepted, 1000000001 is refused.
constexpr double kBig = 1e9;

TEST(ParseNumber, AcceptsStrictDecimals) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"12", 12},    {" -3 \r\n", -3}, {"+4.25", 4.25},      {"5.", 5}, {".5", 0.5},
      {"1e3", 1000}, {"2.5E-1", 0.25}, {"\t7\n", 7},         {"-0", 0}, {"007", 7},
      {"1E+2", 100}, {"-.5e1", -5},    {"1000000000", kBig},
  };
  for (const auto& c : cases) {
    // A refused text would give nullopt, which equals no number, so this checks acceptance and
    // value at once.
    EXPECT_EQ(parse_number(c.text, -kBig, kBig), c.value) << c.text;
  }
}

TEST(ParseNumber, RejectsAnythingElse) {
  // Some of these are well formed and fail on size alone: 1e400 does not fit a double, and
  // 1000000001 is one past the range. The literals with a NUL are split because "\01" would be
  // read as a single octal escape.
  const std::string cases[] = {
      "",
      "   ",
      "abc",
      "1.2.3",
      "1e",
      "e5",
      ".",
      "-",
      "+-1",
      "--1",
      "0x10",
      "nan",
      "NaN",
      "inf",
      "-inf",
      "1,5",
      "1 2",
      "12abc",
      "1e+",
      " . ",
      "1e1.5",
      "١٢",
      "1e400",
      "-1e400",
      "99999999999999999999",
      std::string("1\0", 2),
      std::string("\0"
                  "1",
                  2),
      std::string("1\0"
                  "2",
                  3),
      "1000000001",
      "\v\f",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(parse_number(text, -kBig, kBig), std::nullopt) << testing::PrintToString(text);
  }
}

TEST(ParseNumber, RangeIsInclusive) {
  EXPECT_EQ(parse_number("10", 0, 10), 10);
  EXPECT_EQ(parse_number("0", 0, 10), 0);
  EXPECT_EQ(parse_number("10.0001", 0, 10), std::nullopt);
  EXPECT_EQ(parse_number("-1", 0, 10), std::nullopt);
  EXPECT_EQ(parse_number("5", 6, 4), std::nullopt);  // an empty range holds nothing
}

TEST(FormatNumber, WholeNumbersBareOthersShort) {
  // Negative zero loses its sign, and 1/3 is cut to six digits, while a whole number keeps all of
  // its twelve.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12, "12"},
      {-3, "-3"},
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {1.0 / 3, "0.333333"},
      {123456789012, "123456789012"},
      {0.1 + 0.2, "0.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.value;
}

TEST(FormatNumber, ReadsBackThroughParseNumber) {
  // The widest finite range, so that no value here is refused for its size.
  constexpr double kMax = std::numeric_limits<double>::max();
  for (const double v : {12.0, -3.0, 0.5, 1.0 / 3, 1e-7, 1e20, -1e300, 4503599627370497.0}) {
    const std::optional<double> back = parse_number(format_number(v), -kMax, kMax);
    ASSERT_TRUE(back.has_value()) << format_number(v);
    // Six digits lose a little: 1/3 comes back as 0.333333, off by about 3.3e-7 where 3.3e-6 is
    // allowed.
    EXPECT_NEAR(*back, v, std::abs(v) * 1e-5) << format_number(v);
  }
}

}  // namespace
}  // namespace pel
