/*
 * Places pixel boxes in the room as four-cornered shapes and tests pairs of them for overlap. A
 * shape's bounds and flags are worked out once, when it is made, and the overlap test relies on
 * them to settle cheap cases first. Only pairs whose bounds overlap and where at least one shape
 * is turned reach the projections onto edge normals.
 */
#include "runtime/collision.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

void project(const Shape& s, double ax, double ay, double* lo, double* hi) {
  *lo = *hi = s.corner[0].x * ax + s.corner[0].y * ay;
  for (int i = 1; i < 4; ++i) {
    double p = s.corner[i].x * ax + s.corner[i].y * ay;
    *lo = std::min(*lo, p);
    *hi = std::max(*hi, p);
  }
}

bool separated_on_edges(const Shape& a, const Shape& b) {
  for (int i = 0; i < 2; ++i) {  // a rectangle has two distinct edge normals
    double ex = a.corner[i + 1].x - a.corner[i].x, ey = a.corner[i + 1].y - a.corner[i].y;
    // The normal is left unnormalised: both shapes project onto the same axis, so its length
    // scales both ranges alike.
    double ax = -ey, ay = ex;
    double alo, ahi, blo, bhi;
    project(a, ax, ay, &alo, &ahi);
    project(b, ax, ay, &blo, &bhi);
    // A tiny tolerance keeps shared edges (touching squares) from counting after rotation.
    double eps = 1e-9 * (std::abs(ax) + std::abs(ay) + 1);
    if (ahi <= blo + eps || bhi <= alo + eps) return true;
  }
  return false;
}
}  // namespace

Shape make_shape(const Picture& pic, double x, double y, double xscale, double yscale,
                 double angle) {
  return make_shape(PixelBox{pic.mask_left, pic.mask_top, pic.mask_right, pic.mask_bottom,
                             pic.xorigin, pic.yorigin},
                    x, y, xscale, yscale, angle);
}

Shape make_shape(const PixelBox& box, double x, double y, double xscale, double yscale,
                 double angle) {
  Shape s;
  // An empty shape keeps default corners and bounds, so callers must check the flag before reading
  // them.
  if (box.right <= box.left || box.bottom <= box.top) return s;
  s.empty = false;
  double l = (box.left - box.xorigin) * xscale, r = (box.right - box.xorigin) * xscale;
  double t = (box.top - box.yorigin) * yscale, b = (box.bottom - box.yorigin) * yscale;
  // Corners go round the perimeter, since separated_on_edges takes neighbours as edges; a negative
  // scale mirrors them but keeps them adjacent.
  double local[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  double a = std::fmod(angle, 360.0);
  // Whole turns such as 720 or -360 count as unturned; 90 does not and takes the projection test.
  s.axis_aligned = a == 0;
  double c = s.axis_aligned ? 1 : fmath::cos(a * kDegToRad);
  double sn = s.axis_aligned ? 0 : fmath::sin(a * kDegToRad);
  for (int i = 0; i < 4; ++i) {
    // Counterclockwise on screen with y down.
    s.corner[i].x = x + local[i][0] * c + local[i][1] * sn;
    s.corner[i].y = y - local[i][0] * sn + local[i][1] * c;
  }
  s.bounds = {s.corner[0].x, s.corner[0].y, s.corner[0].x, s.corner[0].y};
  for (int i = 1; i < 4; ++i) {
    s.bounds.left = std::min(s.bounds.left, s.corner[i].x);
    s.bounds.right = std::max(s.bounds.right, s.corner[i].x);
    s.bounds.top = std::min(s.bounds.top, s.corner[i].y);
    s.bounds.bottom = std::max(s.bounds.bottom, s.corner[i].y);
  }
  return s;
}

bool shapes_overlap(const Shape& a, const Shape& b) {
  if (a.empty || b.empty) return false;
  if (!(a.bounds.left < b.bounds.right && b.bounds.left < a.bounds.right &&
        a.bounds.top < b.bounds.bottom && b.bounds.top < a.bounds.bottom))
    return false;
  // Unturned shapes fill their bounds exactly, so the check above already decided.
  if (a.axis_aligned && b.axis_aligned) return true;
  // Each call tries only its first argument's normals, so both orders are needed.
  return !separated_on_edges(a, b) && !separated_on_edges(b, a);
}

}  // namespace pel
