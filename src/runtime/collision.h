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

// A box of picture pixels (right and bottom exclusive) placed with the picture's origin at
// (x, y), scaled and turned (degrees, ccw, y down).
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  float xorigin = 0, yorigin = 0;
};
Shape make_shape(const PixelBox& box, double x, double y, double xscale, double yscale,
                 double angle);
// The shape of a picture's mask placed so.
Shape make_shape(const Picture& pic, double x, double y, double xscale, double yscale,
                 double angle);
// Strict overlap: shapes that only touch along an edge do not overlap.
bool shapes_overlap(const Shape& a, const Shape& b);

}  // namespace pel
