// Collision shapes: the mask box of an instance's picture, scaled and turned about its origin,
// tested with separating axes.
#pragma once

#include "runtime/picture.h"
#include "runtime/types.h"

namespace pel {

struct Shape {
  Vec2 corner[4];
  Box bounds;  // axis-aligned bounds of the corners
  bool axis_aligned = true;
  bool empty = true;
};

// The shape of a picture's mask placed at (x, y) with scale and angle (degrees, ccw, y down).
Shape make_shape(const Picture& pic, double x, double y, double xscale, double yscale,
                 double angle);
// Strict overlap: shapes that only touch along an edge do not overlap.
bool shapes_overlap(const Shape& a, const Shape& b);

}  // namespace pel
