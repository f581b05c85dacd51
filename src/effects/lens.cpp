/*
 * Draws lenses and ribbons as strips of vertices; a lens vertex may sample the picture at a point
 * other than its own, and the picture bends between such vertices. The two path ribbons share
 * ribbon_walk, the two round lenses share each_angle, and each passes a lambda that emits the
 * vertices. A LensStrip is open for as long as it lives, so its scope decides which vertices
 * belong together, and no two are open at once. The lens and ribbon routines leave the canvas's
 * colour, alpha and blend mode as the caller set them.
 */
#include "effects/lens.h"

#include <algorithm>
#include <cmath>

#include "effects/fx_pack.h"
#include "runtime/fmath.h"

namespace pel {

namespace {

// Vertices of a lens: positions in view units drawn in GUI units, samples as texture
// fractions.
class LensStrip {
 public:
  LensStrip(Runtime& rt, const LensTexture& tex)
      : c_(rt.canvas()),
        sx_(kScreenW / std::max(rt.view().w, 1e-6)),
        sy_(kScreenH / std::max(rt.view().h, 1e-6)),
        tw_(std::max(tex.w, 1e-6)),
        th_(std::max(tex.h, 1e-6)) {
    c_.strip_begin(tex.id);
  }
  ~LensStrip() { c_.strip_end(); }
  // A copy would end the same strip a second time when destroyed.
  LensStrip(const LensStrip&) = delete;
  LensStrip& operator=(const LensStrip&) = delete;

  // A vertex at p showing the picture at sample s.
  void at(Vec2 p, Vec2 s, Color colour, double alpha) {
    // Position and sample scale apart: in a view and texture 400 wide, x = 100 lands a quarter of
    // the way across the screen and samples at 0.25.
    c_.strip_vertex(p.x * sx_, p.y * sy_, s.x / tw_, s.y / th_, colour, alpha);
  }
  // A vertex showing what lies beneath it.
  void own(Vec2 p, Color colour, double alpha) { at(p, p, colour, alpha); }

 private:
  Canvas& c_;
  double sx_, sy_, tw_, th_;
};

Vec2 plus(Vec2 p, double length, double direction) {
  const Vec2 d = along(length, direction);
  return {p.x + d.x, p.y + d.y};
}

// The walk both ribbons take from the path's end back to its start: calls step(P, d, f) at
// each point P with d the direction along the path there plus 90 degrees, every later point
// moved by its value x displacement to the side the pack's bolts bend to (so a lens follows
// the bolt it rides on). Returns the last point.
template <class Step>
Vec2 ribbon_walk(const Path& path, double ox, double oy, double s, double displacement, Step step) {
  // The point at 1 - s only gives the first direction and is not passed to step. With s = 0.25 the
  // walk starts at 0.75, calls step at 0.5 and 0.25, and stops at 0. The caller must pass s > 0,
  // or the loop would not end.
  const PathPoint first = path.at(1 - s);
  Vec2 p{ox + first.x, oy + first.y};
  for (int k = 2;; ++k) {
    const double f = 1 - k * s;
    if (!(f > 0)) break;
    const PathPoint q0 = path.at(f);
    Vec2 q{ox + q0.x, oy + q0.y};
    const double dir = point_direction(q.x, q.y, p.x, p.y);
    // The direction is taken before q is moved, but from the previous point as already moved.
    q = plus(q, q0.value * displacement, dir - 90);
    step(p, dir + 90, f);
    p = q;
  }
  return p;
}

// The directions of a round lens: from the caller's turn - 360 to its turn, inclusive.
template <class Each>
void each_angle(double turn, double sides, Each each) {
  // n + 1 calls, the last repeating the first direction to close the ring: turn 0 with 4 sides
  // gives -360, -270, -180, -90, 0. Callers turn away fewer than 3 sides, so n is never 0 in the
  // division.
  const int n = int(std::lround(sides));
  for (int i = 0; i <= n; ++i) each(turn - 360 + 360.0 * i / n);
}

}  // namespace

LensTexture world_texture(const Runtime& rt) {
  return {kWorldImage, rt.view().w, rt.view().h};
}

void draw_magnify_path_simple(Runtime& rt, double ox, double oy, const Path& path, double step,
                              double width, const LensTexture& tex, double twist, Color centre,
                              Color edge, double alpha, double displacement,
                              const WordCover* cover) {
  const double length = path.length();
  // Keeps s between 0 and 1, which ribbon_walk needs to end; an empty or very short path draws
  // nothing.
  if (!(length > step) || !(step > 0)) return;
  const double s = step / length;
  for (double side : {1.0, -1.0}) {
    LensStrip strip(rt, tex);
    const PathPoint end = path.at(1);
    strip.own({ox + end.x, oy + end.y}, centre, 0);
    const Vec2 last = ribbon_walk(path, ox, oy, s, displacement, [&](Vec2 p, double d, double) {
      strip.own(plus(p, side * width, d), edge, 0);
      // The sample moves along d whatever the side, so both halves show the same picture where
      // they meet on the core. Width 16 and twist 0.5 sample 8 units aside. The cover is asked in
      // the path's own coordinates, hence the offset taken off again.
      strip.at(p, plus(p, width * twist, d), centre,
               cover ? alpha * cover->open_at(p.x - ox, p.y - oy) : alpha);
    });
    strip.own(last, centre, 0);
  }
}

void draw_path_gradient(Runtime& rt, double ox, double oy, const Path& path, double step,
                        double width, Color colour1, Color colour2, double alpha,
                        double displacement) {
  const double length = path.length();
  if (!(length > step) || !(step > 0)) return;
  const double s = step / length;
  Canvas& c = rt.canvas();
  // Here width spans the whole ribbon, 16 reaching 8 to each side, while draw_magnify_path_simple
  // reaches its full width on each side.
  const double half = width / 2;
  for (double side : {1.0, -1.0}) {
    // These positions reach the canvas unscaled, without LensStrip's step from view to GUI units.
    c.strip_begin(kNoPicture);
    const PathPoint end = path.at(1);
    c.strip_vertex(ox + end.x, oy + end.y, 0, 0, kWhite, 0);
    const Vec2 last = ribbon_walk(path, ox, oy, s, displacement, [&](Vec2 p, double d, double f) {
      const Vec2 e = plus(p, side * half, d);
      // f falls along the walk, so edges near the path's end lean to colour2 and those near its
      // start to colour1.
      c.strip_vertex(e.x, e.y, 0, 0, mix_color(colour1, colour2, f), 0);
      c.strip_vertex(p.x, p.y, 0, 0, kWhite, alpha);
    });
    c.strip_vertex(last.x, last.y, 0, 0, kWhite, 0);
    c.strip_end();
  }
}

void draw_magnify(Runtime& rt, const Instance& caller, double cx, double cy, double radius,
                  double sides, const LensTexture& tex, double shift, double rotation) {
  if (!(sides >= 3)) return;
  const Canvas& c = rt.canvas();
  // The inner ring and the centre take whatever drawing colour and alpha the canvas holds at the
  // call.
  const Color colour = c.color();
  const double alpha = c.alpha();
  const Vec2 centre{cx, cy};
  auto inner = [&](LensStrip& strip, double a) {
    const Vec2 p = plus(centre, radius / 2, a);
    // With radius 170, shift 16 and no rotation, the vertex at 85 shows the picture from 69, which
    // enlarges the inner disc.
    strip.at(p, plus(p, -shift, a - rotation), colour, alpha);
  };
  LensStrip strip(rt, tex);
  each_angle(caller.image_angle, sides, [&](double a) {
    strip.own(plus(centre, radius, a), kWhite, 0);
    inner(strip, a);
  });
  // Continues the same strip: the last rim point, inner point and centre lie on one line, so the
  // join covers no area.
  each_angle(caller.image_angle, sides, [&](double a) {
    strip.own(centre, colour, alpha);
    inner(strip, a);
  });
}

void draw_magnify_ext(Runtime& rt, const Instance& caller, double cx, double cy, double radius,
                      double sides, const LensTexture& tex, double inset, double rotation,
                      Color centre, Color inner, Color outer, double centre_alpha,
                      double inner_alpha, double outer_alpha) {
  if (!(sides >= 3)) return;
  // Radius 100 and inset 20 show the disc of 30 stretched to 50. Under a radius of twice the inset
  // r2 is negative and samples come from across the centre.
  const double r1 = radius / 2, r2 = r1 - inset;
  const Vec2 c{cx, cy};
  auto ring_point = [&](LensStrip& strip, double a, Color colour, double alpha) {
    strip.at(plus(c, r1, a), plus(c, r2, a - rotation), colour, alpha);
  };
  LensStrip strip(rt, tex);
  each_angle(caller.image_angle, sides, [&](double a) {
    strip.own(plus(c, radius, a), outer, outer_alpha);
    ring_point(strip, a, inner, inner_alpha);
  });
  each_angle(caller.image_angle, sides, [&](double a) {
    ring_point(strip, a, inner, inner_alpha);
    strip.own(c, centre, centre_alpha);
  });
}

void draw_magnify_path_circle(Runtime& rt, double cx, double cy, const Path& path, double from,
                              double to, double count, const LensTexture& tex, double shift,
                              double rotation, Color colour, double alpha) {
  // A fractional count is rounded, so 14.14 gives 14 steps and 15 points; a negative one counts by
  // its size, and 0 is refused before the division.
  const int n = int(std::lround(count));
  if (n == 0 || !(to > from)) return;
  const double df = (to - from) / std::abs(n);
  const Vec2 c{cx, cy};
  auto inner = [&](LensStrip& strip, double f) {
    const PathPoint o = path.at(f);
    const Vec2 p{cx + o.x / 2, cy + o.y / 2};
    // The sample's direction comes from the fraction, not the point: f = 0.25 means 90 degrees
    // plus rotation, which suits a path that goes round once.
    strip.at(p, plus(p, shift, f * 360 + rotation), colour, alpha);
  };
  {
    LensStrip rim(rt, tex);
    for (int i = 0; i <= std::abs(n); ++i) {
      const double f = from + i * df;
      const PathPoint o = path.at(f);
      rim.own({cx + o.x, cy + o.y}, kWhite, alpha);
      inner(rim, f);
    }
  }
  // The fan: every other vertex is the centre, so each pair of inner points closes on it.
  LensStrip fan(rt, tex);
  for (int i = 0; i <= std::abs(n); ++i) {
    inner(fan, from + i * df);
    fan.own(c, colour, alpha);
  }
}

void draw_magnify_laser(Runtime& rt, double x1, double y1, double x2, double y2, double width,
                        const LensTexture& tex, double shift, double caps, Color centre, Color edge,
                        double start_alpha, double end_alpha) {
  if (!(fmath::hypot(x2 - x1, y2 - y1) > 1)) return;
  const double dir = point_direction(x1, y1, x2, y2);
  const Vec2 a{x1, y1}, b{x2, y2};
  for (double side : {90.0, -90.0}) {
    LensStrip strip(rt, tex);
    // The tips reach 4 units per cap beyond each end, so caps 3 adds 12; below 1 the beam ends
    // square.
    if (caps >= 1) strip.own(plus(a, -caps * 4, dir), edge, 0);
    strip.own(plus(a, width / 2, dir + side), edge, 0);
    // Uses dir + 90 in both strips, not dir + side, so the halves agree along the middle.
    strip.at(a, plus(a, shift, dir + 90), centre, start_alpha);
    strip.own(plus(b, width / 2, dir + side), edge, 0);
    strip.at(b, plus(b, shift, dir + 90), centre, end_alpha);
    if (caps >= 1) strip.own(plus(b, caps * 4, dir), kWhite, 0);
  }
}

void path_random_circle(Random& rnd, Path& path, double cx, double cy, double r1, double r2,
                        double start, int count) {
  path.clear();
  path.set_closed(true);
  count = std::max(count, 1);
  for (int i = 0; i < count; ++i) {
    // The ring stops one step short of start because the closed path joins it: count 4 from 30
    // gives -330, -240, -150, -60. With r1 200 and r2 100 the radius runs from 200 up to 300.
    const Vec2 p = plus({cx, cy}, r1 + rnd.random(r1 - r2), start - 360 + 360.0 * i / count);
    path.add(p.x, p.y, start);
  }
}

// Sets fixed values and restores nothing; a caller that needs its earlier state must save it
// first.
void draw_reset(Canvas& c) {
  c.set_color(kWhite);
  c.set_alpha(1);
  c.set_blend(BlendMode::kNormal);
}

void image_scale(Instance& in, double s) {
  in.image_xscale = in.image_yscale = s;
}

}  // namespace pel
