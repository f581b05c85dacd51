// The seeded generator: replayable, and every helper stays inside its range.
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "runtime/world.h"

namespace pel {
namespace {

// Checks that the generator can be replayed from its seed and that its helpers keep to their
// ranges and spread. The same seed must give the same values, whether it is set by the
// constructor, by set_seed or through RuntimeConfig. The statistical tests also use fixed seeds,
// so their outcome does not vary from run to run.
TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    uint64_t x = a.next_u64();
    EXPECT_EQ(x, b.next_u64());
    differs |= x != c.next_u64();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, SetSeedStartsTheSequenceAgain) {
  Random r(7);
  std::vector<double> first;
  for (int i = 0; i < 20; ++i) first.push_back(r.unit());
  r.set_seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.unit(), first[size_t(i)]);
}

TEST(Random, TheRuntimeUsesTheConfiguredSeed) {
  PictureBank bank;
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char dir[] = "/tmp/pel-rt-random-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  RuntimeConfig config;
  config.pictures = &bank;
  config.save_dir = dir;
  config.seed = 99;
  Runtime rt(config);
  Random expected(99);
  // This also fails if building the Runtime draws a number, as the two sequences would then be
  // shifted.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rt.random().irange(0, 1000), expected.irange(0, 1000));
  std::filesystem::remove_all(dir);
}

TEST(Random, UnitAndRangeStayInsideTheirBounds) {
  Random r(3);
  // Each starts at the opposite end, so the first value drawn replaces both.
  double lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    double u = r.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    double x = r.range(-5, 5);
    ASSERT_GE(x, -5.0);
    ASSERT_LT(x, 5.0);
    double y = r.random(3);
    ASSERT_GE(y, 0.0);
    ASSERT_LT(y, 3.0);
  }
  EXPECT_LT(lo, 0.01);  // spread over the whole interval
  EXPECT_GT(hi, 0.99);
}

TEST(Random, IrangeCoversBothEndsInEitherOrder) {
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{1, 3}, Case{3, 1}, Case{-2, 2}, Case{5, 5}, Case{0, 9}}) {
    Random r(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.irange(c.lo, c.hi));
    int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    EXPECT_EQ(*seen.begin(), lo) << c.lo << ".." << c.hi;
    EXPECT_EQ(*seen.rbegin(), hi) << c.lo << ".." << c.hi;
    // With both ends already checked, the count proves there are no gaps: -2..2 must give 5
    // different values.
    EXPECT_EQ(int(seen.size()), hi - lo + 1) << c.lo << ".." << c.hi;
  }
}

TEST(Random, IrangeOverTheWholeIntRange) {
  Random r(5);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // The range holds 2^32 values, so hi - lo + 1 does not fit in an int.
    int v = r.irange(INT_MIN, INT_MAX);  // must not overflow (checked under UBSan)
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, ChanceOfOneInN) {
  Random r(8);
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(r.chance(1));
    // Anything from one downwards to this half is a certain hit.
    EXPECT_TRUE(r.chance(0.5));
  }
  for (int i = 0; i < 10000; ++i) hits += r.chance(4);
  // One in four of 10000 is 2500, and the limits leave 300 either way.
  EXPECT_GT(hits, 2200);
  EXPECT_LT(hits, 2800);
}

}  // namespace
}  // namespace pel
