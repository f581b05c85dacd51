/*
 * Checks the printf and strtod number routines against to_chars and from_chars behaviour. One
 * sample list feeds both tests: the first compares written text, the second reads the to_chars
 * text back and expects the same double.
 */
#include "runtime/storage/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pel {
namespace {

// The web build writes the trace's numbers with printf: they must be the desktop's, digit for
// digit, or the two builds' traces cannot be compared.
std::string by_to_chars(double v) {
  // to_chars adds no terminating null, so its end pointer sets the length; a double's shortest
  // form needs at most 24 characters.
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::vector<double> samples() {
  std::vector<double> v = {0.0,
                           -0.0,
                           1,
                           -1,
                           0.5,
                           360,
                           1280,
                           123.25,
                           0.1,
                           1.0 / 3,
                           2.0 / 3,
                           1e-5,
                           1e-4,
                           1e15,
                           1e16,
                           1e21,
                           1e22,
                           123456.7,
                           100000,
                           1e5 + 0.5,
                           5e-324,
                           1e300,
                           0.000123,
                           9.5e-7,
                           16.666666666666668,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min()};
  // Positions, speeds and angles of every size, as the game traces them.
  uint64_t s = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 20000; ++i) {
    // Xorshift from a fixed nonzero seed, so a failing value comes back on the next run.
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double unit = double(s >> 11) / double(1ull << 53);
    // Powers of ten from -12 to 12.
    const int scale = int(s % 25) - 12;
    v.push_back((s & 1 ? -1 : 1) * unit * std::pow(10.0, scale));
    // Multiples of 1/64 up to 720, exact in binary: 1/64 prints as 0.015625.
    v.push_back(std::round(unit * 720 * 64) / 64);
  }
  return v;
}

TEST(Decimal, PrintfWritesWhatToCharsWrites) {
  for (double v : samples()) ASSERT_EQ(shortest_decimal_by_printf(v), by_to_chars(v)) << v;
}

TEST(Decimal, StrtodReadsWhatFromCharsReads) {
  for (double v : samples()) {
    const std::string text = by_to_chars(v);
    ASSERT_EQ(read_decimal_by_strtod(text), std::optional(v)) << text;
    ASSERT_EQ(read_decimal(text), std::optional(v)) << text;
  }
  // strtod alone would skip the leading space, take the plus sign and stop quietly before trailing
  // text, so its wrapper must refuse these itself; 1e999 overflows a double and must give nullopt,
  // not infinity.
  for (const char* bad : {"", "1x", "1e999", "-1e999", "+1", " 1", "1 ", "."}) {
    EXPECT_EQ(read_decimal_by_strtod(bad), std::nullopt) << bad;
    EXPECT_EQ(read_decimal(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace pel
