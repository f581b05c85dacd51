// Paths: length and sampling by fraction, open and closed, straight and smooth.
#include "runtime/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pel {
namespace {

Path l_shape(bool closed, bool smooth) {
  Path p;
  p.add(0, 0, 0);
  p.add(100, 0, 10);
  p.add(100, 50, 20);
  p.set_closed(closed);
  p.set_smooth(smooth);
  return p;
}

TEST(Path, StraightFractionsRunAlongTheLengthAndClampAtTheEnds) {
  const Path open = l_shape(false, false);
  EXPECT_DOUBLE_EQ(open.length(), 150);
  struct Case {
    double f, x, y, value;
  };
  const Case cases[] = {
      {-1, 0, 0, 0},          {0, 0, 0, 0},     {1.0 / 3, 50, 0, 5}, {2.0 / 3, 100, 0, 10},
      {5.0 / 6, 100, 25, 15}, {1, 100, 50, 20}, {7, 100, 50, 20},
  };
  for (const Case& c : cases) {
    const PathPoint p = open.at(c.f);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.f;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.f;
    EXPECT_NEAR(p.value, c.value, 1e-9) << c.f;
  }
  // Closed, the path runs back to its start: 150 + the diagonal back.
  const Path closed = l_shape(true, false);
  EXPECT_NEAR(closed.length(), 150 + std::hypot(100, 50), 1e-9);
  EXPECT_NEAR(closed.at(1).x, 0, 1e-9);
  EXPECT_NEAR(closed.at(1).value, 0, 1e-9);
}

TEST(Path, SmoothPassesThroughItsPointsAndRoundsTheCorner) {
  const Path smooth = l_shape(false, true);
  EXPECT_GT(smooth.length(), 140);
  EXPECT_LT(smooth.length(), 160);
  EXPECT_NEAR(smooth.at(0).x, 0, 1e-9);
  EXPECT_NEAR(smooth.at(1).y, 50, 1e-9);
  // The corner point lies on the curve; halfway along, the curve has cut inside the corner.
  bool through_corner = false;
  for (int i = 0; i <= 1000; ++i) {
    const PathPoint p = smooth.at(i / 1000.0);
    if (std::hypot(p.x - 100, p.y) < 0.5) through_corner = true;
  }
  EXPECT_TRUE(through_corner);
  const PathPoint mid = smooth.at(0.75);
  EXPECT_GT(mid.x, 90);
  EXPECT_GT(mid.value, 10);
}

TEST(Path, EmptyOrSinglePointHasNoLength) {
  Path p;
  EXPECT_EQ(p.length(), 0);
  EXPECT_EQ(p.at(0.5).x, 0);
  p.add(7, 8, 9);
  EXPECT_EQ(p.length(), 0);
  EXPECT_EQ(p.at(0.5).y, 8);
  p.clear();
  EXPECT_EQ(p.size(), 0);
}

}  // namespace
}  // namespace pel
