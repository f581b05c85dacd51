// Reads a picture quad (4 vertices going round the box, as particles are drawn) back as the
// picture draw it stands for: where the picture's origin lies, its scale and its angle.
#pragma once

#include <algorithm>
#include <cmath>

#include "runtime/canvas_backend.h"

namespace pel::testing {

struct QuadPlacement {
  double x, y, xscale, yscale, angle;  // angle in degrees counterclockwise, in (-180, 180]
};

inline QuadPlacement quad_placement(const Picture& pic, const DrawVertex* q) {
  // Corner 0 is the box's top-left, 1 its top-right, 3 its bottom-left.
  const double ax = q[1].x - q[0].x, ay = q[1].y - q[0].y;
  const double bx = q[3].x - q[0].x, by = q[3].y - q[0].y;
  const double fx = pic.width() > 0 ? pic.xorigin / pic.width() : 0;
  const double fy = pic.height() > 0 ? pic.yorigin / pic.height() : 0;
  const double xscale = std::hypot(ax, ay) / std::max(pic.width(), 1);
  const double yscale = std::hypot(bx, by) / std::max(pic.height(), 1);
  return {q[0].x + ax * fx + bx * fy, q[0].y + ay * fx + by * fy, xscale, yscale,
          std::atan2(-ay, ax) * 180 / 3.14159265358979323846};
}

}  // namespace pel::testing
