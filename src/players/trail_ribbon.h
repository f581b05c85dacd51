// The points of a square's trail ribbon, from its stored positions.
#pragma once

#include <deque>
#include <vector>

#include "runtime/types.h"

namespace pel {

struct RibbonPoint {
  double x, y, alpha;
};

// Walks the positions from the oldest to the newest. A position's weight is its place in the
// queue (i / n, so the trail fades with time); along the way it is also scaled by the distance
// walked so far over the whole length, so the ribbon always starts transparent at its tail and
// reaches its colour at the head, however the positions bunch up (a square standing still) or
// spread out (a snap back to rest). Steps longer than `max_step` are cut into pieces so the
// fade stays smooth along them. A trail that has not moved has no length and no points.
std::vector<RibbonPoint> trail_ribbon(const std::deque<Vec2>& positions, double max_step = 6);

}  // namespace pel
