/*
 * Turns stored positions into fading ribbon points in two passes: the first sums the length
 * walked, the second cuts each step and scales alpha by that sum.
 */
#include "players/trail_ribbon.h"

#include <cmath>

#include "runtime/fmath.h"

namespace pel {

std::vector<RibbonPoint> trail_ribbon(const std::deque<Vec2>& positions, double max_step) {
  std::vector<RibbonPoint> out;
  const size_t n = positions.size();
  double length = 0;
  for (size_t i = 1; i < n; ++i)
    length +=
        fmath::hypot(positions[i].x - positions[i - 1].x, positions[i].y - positions[i - 1].y);
  if (length <= 0) return out;
  double walked = 0;
  out.push_back({positions[0].x, positions[0].y, 0});
  for (size_t i = 1; i < n; ++i) {
    const Vec2& a = positions[i - 1];
    const Vec2& b = positions[i];
    const double step = fmath::hypot(b.x - a.x, b.y - a.y);
    if (step <= 0) continue;
    const int pieces = int(std::ceil(step / max_step));
    for (int k = 1; k <= pieces; ++k) {
      const double t = double(k) / pieces;
      // With 20 positions, halfway along the step to index 10 is (9 + 0.5) / 20 = 0.475; place
      // ends at 19 / 20, so alpha never reaches 1.
      const double place = (double(i - 1) + t) / double(n);
      const double along = (walked + step * t) / length;
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, place * along});
    }
    walked += step;
  }
  return out;
}

}  // namespace pel
