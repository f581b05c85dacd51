// The game's own maths: close to the C library's everywhere the game calls it, exact at the
// points that matter (zeros, signs, infinities), and pinned to its bits, since traces and sound
// recorded on one build must replay on another.
#include "runtime/fmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Units in the last place between two finite doubles of the same sign (or either zero).
double ulps(double a, double b) {
  // Equal values leave here, so matching infinities and zeros of either sign count as no distance.
  if (a == b) return 0;
  // Maps a double's bits to an integer that grows with the value, one step per neighbouring
  // double. Negative doubles run backwards as raw bits, so they are mirrored: the smallest
  // negative subnormal becomes -1 and -0.0 becomes 0, the key of +0.0. With both values on one
  // side of zero the subtraction below stays within int64_t.
  const auto key = [](double v) {
    const int64_t i = std::bit_cast<int64_t>(v);
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
  };
  return std::abs(double(key(a) - key(b)));
}

// A fixed stream of numbers in [0, 1).
struct Stream {
  // Every Stream starts from this same state, so a new one repeats the numbers of the last.
  uint64_t s = 0x9e3779b97f4a7c15ULL;
  double next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits just fill a double's precision; the largest, 2^53 - 1, gives a little under
    // 1, so 1.0 is never returned.
    return double(s >> 11) * 0x1.0p-53;
  }
};

struct Accuracy {
  std::string name;
  std::function<double(double, double)> ours, library;
  // With log_x set, x_lo and x_hi are powers of ten: the log case's -300 to 300 means x from
  // 1e-300 to 1e300.
  double x_lo, x_hi, y_lo, y_hi;
  bool log_x;       // x spread evenly over its decades
  double max_ulps;  // the worst case allowed
};

TEST(Fmath, StaysWithinAFewUnitsOfTheLibrary) {
  // exp stops at 700, before it overflows near 709.8, and tan at 1.5, before the pole near 1.571.
  // Functions of one argument ignore y and give it the range 0 to 0. pow has the loosest limit, 64
  // units, over x from 0.01 to 100 and y from -8 to 8.
  const std::vector<Accuracy> cases = {
      {"sin", [](double x, double) { return fmath::sin(x); },
       [](double x, double) { return std::sin(x); }, -1e5, 1e5, 0, 0, false, 2},
      {"sin near 0", [](double x, double) { return fmath::sin(x); },
       [](double x, double) { return std::sin(x); }, -4, 4, 0, 0, false, 1},
      {"cos", [](double x, double) { return fmath::cos(x); },
       [](double x, double) { return std::cos(x); }, -1e5, 1e5, 0, 0, false, 2},
      {"tan", [](double x, double) { return fmath::tan(x); },
       [](double x, double) { return std::tan(x); }, -1.5, 1.5, 0, 0, false, 4},
      {"atan2", [](double x, double y) { return fmath::atan2(y, x); },
       [](double x, double y) { return std::atan2(y, x); }, -1e3, 1e3, -1e3, 1e3, false, 2},
      {"exp", [](double x, double) { return fmath::exp(x); },
       [](double x, double) { return std::exp(x); }, -700, 700, 0, 0, false, 1},
      {"exp2", [](double x, double) { return fmath::exp2(x); },
       [](double x, double) { return std::exp2(x); }, -1000, 1000, 0, 0, false, 2},
      {"log", [](double x, double) { return fmath::log(x); },
       [](double x, double) { return std::log(x); }, -300, 300, 0, 0, true, 1},
      {"pow", [](double x, double y) { return fmath::pow(x, y); },
       [](double x, double y) { return std::pow(x, y); }, -2, 2, -8, 8, true, 64},
      {"tanh", [](double x, double) { return fmath::tanh(x); },
       [](double x, double) { return std::tanh(x); }, -6, 6, 0, 0, false, 4},
      {"tanh near 0", [](double x, double) { return fmath::tanh(x); },
       [](double x, double) { return std::tanh(x); }, -1e-3, 1e-3, 0, 0, false, 4},
      {"hypot", [](double x, double y) { return fmath::hypot(x, y); },
       [](double x, double y) { return std::hypot(x, y); }, -1e4, 1e4, -1e4, 1e4, false, 2},
  };
  for (const Accuracy& c : cases) {
    // A new stream for each case, so adding or moving a case leaves the points of the others as
    // they were.
    Stream rnd;
    double worst = 0, at = 0;
    for (int i = 0; i < 20000; ++i) {
      double x = c.x_lo + (c.x_hi - c.x_lo) * rnd.next();
      if (c.log_x) x = std::pow(10.0, x);
      const double y = c.y_lo + (c.y_hi - c.y_lo) * rnd.next();
      const double e = ulps(c.ours(x, y), c.library(x, y));
      if (e > worst) worst = e, at = x;
    }
    EXPECT_LE(worst, c.max_ulps) << c.name << " at x = " << at;
  }
}

TEST(Fmath, SpecialValuesAreTheLibrarys) {
  struct Case {
    const char* what;
    double got, want;
  };
  // Literals are themselves rounded to the nearest double: 7^20 is 79792266297612001, but doubles
  // of that size lie 16 apart, so pow must return 79792266297612000. exp 710 and exp -746 lie just
  // past the points where the result overflows to infinity or vanishes to zero, while exp -740
  // must still give a subnormal.
  const Case cases[] = {
      {"sin 0", fmath::sin(0.0), 0.0},
      {"sin -0", fmath::sin(-0.0), -0.0},
      {"cos 0", fmath::cos(0.0), 1.0},
      {"sin inf", fmath::sin(kInf), kNaN},
      {"cos nan", fmath::cos(kNaN), kNaN},
      {"tan 0", fmath::tan(0.0), 0.0},
      {"atan2 +0 +0", fmath::atan2(0.0, 0.0), 0.0},
      {"atan2 -0 +0", fmath::atan2(-0.0, 0.0), -0.0},
      {"atan2 +0 -0", fmath::atan2(0.0, -0.0), std::atan2(0.0, -0.0)},
      {"atan2 -0 -1", fmath::atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
      {"atan2 1 0", fmath::atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
      {"atan2 -1 0", fmath::atan2(-1.0, 0.0), std::atan2(-1.0, 0.0)},
      {"atan2 1 -1", fmath::atan2(1.0, -1.0), std::atan2(1.0, -1.0)},
      {"atan2 inf inf", fmath::atan2(kInf, kInf), std::atan2(kInf, kInf)},
      {"atan2 -inf -inf", fmath::atan2(-kInf, -kInf), std::atan2(-kInf, -kInf)},
      {"atan2 1 -inf", fmath::atan2(1.0, -kInf), std::atan2(1.0, -kInf)},
      {"atan2 -1 inf", fmath::atan2(-1.0, kInf), -0.0},
      {"atan2 nan 1", fmath::atan2(kNaN, 1.0), kNaN},
      {"atan 1", fmath::atan(1.0), std::atan(1.0)},
      {"atan -inf", fmath::atan(-kInf), std::atan(-kInf)},
      {"exp 0", fmath::exp(0.0), 1.0},
      {"exp 710", fmath::exp(710.0), kInf},
      {"exp -746", fmath::exp(-746.0), 0.0},
      {"exp -inf", fmath::exp(-kInf), 0.0},
      {"exp subnormal", fmath::exp(-740.0), std::exp(-740.0)},
      {"exp2 10", fmath::exp2(10.0), 1024.0},
      {"exp2 -1074", fmath::exp2(-1074.0), std::exp2(-1074.0)},
      {"exp2 1024", fmath::exp2(1024.0), kInf},
      {"log 1", fmath::log(1.0), 0.0},
      {"log 0", fmath::log(0.0), -kInf},
      {"log -1", fmath::log(-1.0), kNaN},
      {"log inf", fmath::log(kInf), kInf},
      {"log subnormal", fmath::log(5e-324), std::log(5e-324)},
      {"pow x 0", fmath::pow(kNaN, 0.0), 1.0},
      {"pow 1 y", fmath::pow(1.0, kNaN), 1.0},
      {"pow 3 2", fmath::pow(3.0, 2.0), 9.0},
      {"pow 2 10", fmath::pow(2.0, 10.0), 1024.0},
      {"pow 10 -2", fmath::pow(10.0, -2.0), 0.01},
      {"pow 7 20", fmath::pow(7.0, 20.0), 79792266297612001.0},
      {"pow 2 0.5", fmath::pow(2.0, 0.5), std::sqrt(2.0)},
      {"pow -2 3", fmath::pow(-2.0, 3.0), -8.0},
      {"pow -2 4", fmath::pow(-2.0, 4.0), 16.0},
      {"pow -2 0.5", fmath::pow(-2.0, 0.5), kNaN},
      {"pow 0 -1", fmath::pow(0.0, -1.0), kInf},
      {"pow -0 -1", fmath::pow(-0.0, -1.0), -kInf},
      {"pow -0 3", fmath::pow(-0.0, 3.0), -0.0},
      {"pow 0 2.5", fmath::pow(0.0, 2.5), 0.0},
      {"pow inf -1", fmath::pow(kInf, -1.0), 0.0},
      {"pow 0.5 inf", fmath::pow(0.5, kInf), 0.0},
      {"pow -1 inf", fmath::pow(-1.0, kInf), 1.0},
      {"tanh 0", fmath::tanh(0.0), 0.0},
      {"tanh -0", fmath::tanh(-0.0), -0.0},
      {"tanh 30", fmath::tanh(30.0), 1.0},
      {"tanh -inf", fmath::tanh(-kInf), -1.0},
      {"hypot 3 4", fmath::hypot(3.0, 4.0), 5.0},
  };
  for (const Case& c : cases) {
    // A NaN equals nothing, and its sign and payload bits depend on how it was made, so any NaN is
    // accepted where one is wanted.
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << ": " << c.got;
    } else {
      // Compared as bits because == takes 0.0 and -0.0 as equal, and rows such as sin -0 and pow
      // -0 3 are there for the sign.
      EXPECT_EQ(std::bit_cast<uint64_t>(c.got), std::bit_cast<uint64_t>(c.want))
          << c.what << ": " << c.got << " for " << c.want;
    }
  }
}

TEST(Fmath, SinCosAndSinglePrecisionAgreeWithTheRest) {
  Stream rnd;
  for (int i = 0; i < 5000; ++i) {
    const double x = -1e4 + 2e4 * rnd.next();
    double s, c;
    fmath::sincos(x, &s, &c);
    // The joint call must give the very bits of the separate ones, so swapping one for the other
    // cannot alter a result.
    ASSERT_EQ(std::bit_cast<uint64_t>(s), std::bit_cast<uint64_t>(fmath::sin(x))) << x;
    ASSERT_EQ(std::bit_cast<uint64_t>(c), std::bit_cast<uint64_t>(fmath::cos(x))) << x;
    ASSERT_NEAR(s * s + c * c, 1.0, 4e-16) << x;
    const float f = float(x / 1000);
    // A float argument must give the double result rounded once to float, not a separate
    // approximation that is merely close.
    ASSERT_EQ(fmath::sin(f), float(fmath::sin(double(f)))) << f;
    ASSERT_EQ(fmath::exp2(f), float(fmath::exp2(double(f)))) << f;
  }
}

// The bits themselves. Traces, the page's run and its sound are compared across builds: a change
// of any result here changes them all, so it must be made on purpose (and the golden data
// recorded again), never by a compiler or a library.
TEST(Fmath, ResultsArePinnedToTheBit) {
  Stream rnd;
  uint64_t h = 1469598103934665603ULL;
  // Folds in the whole bit pattern, and the multiply makes the order count: moving, adding or
  // dropping a mix call, or changing the ranges below, alters h even when fmath has not changed.
  const auto mix = [&h](double v) { h = (h ^ std::bit_cast<uint64_t>(v)) * 1099511628211ULL; };
  for (int i = 0; i < 4096; ++i) {
    const double x = -50 + 100 * rnd.next(), y = -50 + 100 * rnd.next();
    mix(fmath::sin(x));
    mix(fmath::cos(x));
    mix(fmath::tan(x));
    mix(fmath::atan2(y, x));
    mix(fmath::exp(x));
    mix(fmath::exp2(y));
    // Without abs, log and most of the pow calls would give NaN for a negative x, and a NaN's bits
    // are no steady thing to pin.
    mix(fmath::log(std::abs(x)));
    mix(fmath::pow(std::abs(x), y / 10));
    // Dividing by 10 keeps the argument within 5 of zero, before tanh rounds to exactly 1 or -1
    // and stops telling inputs apart.
    mix(fmath::tanh(x / 10));
  }
  // One hash covers 4096 rounds of nine results, 36864 in all, so a mismatch tells that something
  // changed but not which function.
  EXPECT_EQ(h, 0x542b3a9fd3ac413dULL) << std::hex << h;
}

}  // namespace
}  // namespace pel
