#include "players/trail_ribbon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pel {
namespace {

std::deque<Vec2> xs(std::vector<double> v) {
  std::deque<Vec2> q;
  for (double x : v) q.push_back({x, 770});
  return q;
}

std::deque<Vec2> repeat(double x, int count, std::vector<double> then) {
  std::vector<double> v(size_t(count), x);
  v.insert(v.end(), then.begin(), then.end());
  return xs(v);
}

// Whatever the spacing of the positions, the ribbon fades in small steps from transparent at
// its tail to about the newest position's weight at its head, ending on the newest position.
TEST(TrailRibbon, FadesSmoothlyFromTailToHead) {
  struct Case {
    const char* what;
    std::deque<Vec2> positions;
  };
  const Case cases[] = {
      {"snap back to rest after standing at the wall", repeat(631, 19, {399})},
      {"slide to the wall, overshoot, stand", repeat(166, 13, {247, 328, 409, 490, 571, 652, 631})},
      {"steady moves", xs({322, 241, 160, 79})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto points = trail_ribbon(c.positions);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front().alpha, 0);
    EXPECT_EQ(points.front().x, c.positions.front().x);
    EXPECT_EQ(points.back().x, c.positions.back().x);
    const double n = double(c.positions.size());
    EXPECT_NEAR(points.back().alpha, (n - 1) / n, 1e-9);
    for (size_t i = 1; i < points.size(); ++i) {
      EXPECT_LE(std::abs(points[i].x - points[i - 1].x), 6.0 + 1e-9) << "point " << i;
      EXPECT_LE(std::abs(points[i].alpha - points[i - 1].alpha), 0.05) << "point " << i;
      EXPECT_GE(points[i].alpha, points[i - 1].alpha) << "point " << i;
    }
  }
}

TEST(TrailRibbon, AStillSquareHasNoRibbon) {
  EXPECT_TRUE(trail_ribbon(repeat(322, 20, {})).empty());
}

}  // namespace
}  // namespace pel
