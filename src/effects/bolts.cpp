/*
 * Turns random walks and paths into glowing bolts on the canvas. The public routines, apart from
 * the ring, build a WordCover whose factor scales the alpha at each place, then walk straight to
 * the target or hand over to `forked` for line bolts or `path_bolt` for ribbons. Both of those
 * remember at most one fork while drawing and draw it only once their own shape is finished,
 * passing a depth along to bound the recursion. A ribbon is built from the path's end back to its
 * start, so fraction 1 is the thin far end and 0 the broad origin.
 */
#include "effects/bolts.h"

#include <algorithm>
#include <cmath>

#include "effects/fx_pack.h"
#include "effects/word_cover.h"
#include "runtime/fmath.h"

namespace pel {

namespace {

// Forks fork again with a chance that falls along each bolt; this only bounds bad luck.
constexpr int kMaxForkDepth = 8;
// The fork of a thin bolt keeps this much of the bolt's colour, the rest white.
constexpr double kThinForkColour = 0.3;
// A glowing bolt's core keeps this much of its edge colour: a pure white core, added over
// itself and its neighbours, washes a yellow or a rainbow out to a pale beige.
constexpr double kCoreColour = 0.55;

// The style decides both the colour along the bolt and the mesh: two glowing halves, or one strip
// across the full width.
enum class Style { kPath, kHue, kColour, kFlat, kTextured };

struct Paint {
  Style style = Style::kPath;
  Color c1 = kWhite, c2 = kWhite;
  double hue1 = 0, hue2 = 0;
  PictureId texture = kNoPicture;

  // `f` is the fraction along the path. Hues 0 to 255 at 0.5 give 127.5; the path, flat and
  // textured styles have one colour throughout.
  Color at(double f) const {
    switch (style) {
      case Style::kHue:
        return hue_color(hue1 + (hue2 - hue1) * f);
      case Style::kColour:
        return mix_color(c1, c2, f);
      default:
        return c1;
    }
  }
  // A wide fork runs from the colour where it leaves to the bolt's far colour.
  Paint fork_from(double f) const {
    // Works on a copy, so the parent's paint is unchanged. A bolt of hues 0 to 255 that forks at
    // 0.4 gives a fork of hues 102 to 255.
    Paint p = *this;
    if (style == Style::kHue) p.hue1 = hue1 + (hue2 - hue1) * f;
    if (style == Style::kColour) p.c1 = at(f);
    return p;
  }
  Color thin_fork_colour(double f) const {
    // A flat bolt has no white core, so its thin fork keeps the plain colour. In the other styles
    // a red bolt's fork is a pale pink.
    return style == Style::kFlat ? c1 : mix_color(kWhite, at(f), kThinForkColour);
  }
  bool one_strip() const { return style == Style::kFlat || style == Style::kTextured; }
};

// Filled in by the first roll that succeeds and drawn later, because a fork sets its own alpha and
// may begin a strip of its own while the parent's is still open.
struct Fork {
  bool chosen = false;
  double f = 0;
  Vec2 from, to;
  double width = 0, alpha = 0;
};

// Where a fork that leaves (x, y) ends: on an attractor within `radius` on a coin flip's worth
// of occasions, else `length` along `direction`.
Vec2 fork_end(Runtime& rt, double x, double y, KindId attractor, double radius, double direction,
              double length) {
  // The coin is tossed only when an attractor is in reach, so a room without one uses no random
  // number here.
  if (Instance* a = attractor_within(rt, attractor, x, y, radius); a && rt.random().chance(2))
    return {a->x, a->y};
  const Vec2 d = along(length, direction);
  return {x + d.x, y + d.y};
}

void forked(Runtime& rt, double x1, double y1, double x2, double y2, double step, Color colour,
            double spread, double turn, KindId attractor, int depth, const WordCover* cover) {
  Canvas& c = rt.canvas();
  Random& rnd = rt.random();
  const float found = c.alpha();
  c.set_color(colour);
  double x = x1, y = y1, a = 1;
  Fork fork;
  // The walk is random and might circle its goal, so the steps are bounded: 320 units at a step of
  // 32 allow 10 * 4 + 16 = 56. Past the bound, the closing line jumps to the goal. A step of 0 or
  // less gives only that line.
  const int bound = walk_step_bound(fmath::hypot(x2 - x1, y2 - y1), step);
  for (int i = 0; i < bound && fmath::hypot(x2 - x, y2 - y) > step; ++i) {
    // Short of a right angle, each step keeps a part that points at the goal, however large the
    // spread and the curl are together.
    const double t = std::clamp(tolerance(rnd, spread) + turn, -89.0, 89.0);
    const double dir = point_direction(x, y, x2, y2) + t;
    const Vec2 d = along(step, dir);
    // Fades from 1.0 at the first step to 0.51 at the eleventh, and never below 0.02.
    a = 0.02 + 9.8 / (i + 10);
    c.set_alpha(float(a * (cover ? cover->open_along(x, y, x + d.x, y + d.y) : 1.0)));
    c.line(x, y, x + d.x, y + d.y, 1.5);
    x += d.x;
    y += d.y;
    // One chance in 25 at the start, about one in 49 by the eleventh step, since the odds follow
    // the fading alpha.
    if (!fork.chosen && rnd.chance(25 / a)) {
      fork.chosen = true;
      fork.from = {x, y};
      // One draw serves both as the search radius for an attractor and as the length of a free
      // fork.
      const double reach = 3 * step + rnd.random(fmath::hypot(x2 - x, y2 - y));
      fork.to = fork_end(rt, x, y, attractor, reach, dir + tolerance(rnd, 60), reach);
    }
  }
  // The closing piece keeps the last step's alpha, or 1 if the goal was within a step from the
  // start.
  c.set_alpha(float(a * (cover ? cover->open_along(x, y, x2, y2) : 1.0)));
  c.line(x, y, x2, y2, 1.5);
  c.set_alpha(found);
  // The fork begins again at full alpha and makes its own rolls.
  if (fork.chosen && depth < kMaxForkDepth)
    forked(rt, fork.from.x, fork.from.y, fork.to.x, fork.to.y, step, colour, spread, turn,
           attractor, depth + 1, cover);
}

// Declared ahead because draw_fork and path_bolt call each other.
void path_bolt(Runtime& rt, const Path& path, double step, double width, const Paint& paint,
               double alpha, Path* fork_path, KindId attractor, bool sparks, double displacement,
               int depth, const WordCover* cover);

// After both halves: a wide fork is a bolt of the same kind along a fresh walk, a thin one a
// forked line bolt.
void draw_fork(Runtime& rt, const Fork& fork, double step, const Paint& paint, Path* fork_path,
               bool sparks, KindId attractor, int depth, const WordCover* cover) {
  if (!fork.chosen || depth >= kMaxForkDepth) return;
  Random& rnd = rt.random();
  const double curl = fx_curl(rt);
  if (fork.width > 6) {
    // The caller's scratch path is overwritten here, so it must be a different object from the
    // path being drawn.
    path_random(rnd, fork.from.x, fork.from.y, fork.to.x, fork.to.y, *fork_path, step,
                30 + rnd.random(30), curl);
    // With a null fork path a wide fork does not fork again. Only forks wider than 12 keep the
    // sparks.
    path_bolt(rt, *fork_path, step, fork.width, paint.fork_from(fork.f), fork.alpha, nullptr,
              kNoKind, sparks && fork.width > 12, 0, depth + 1, cover);
  } else {
    forked(rt, fork.from.x, fork.from.y, fork.to.x, fork.to.y, step, paint.thin_fork_colour(fork.f),
           30 + rnd.random(30), curl, attractor, depth + 1, cover);
  }
}

void path_bolt(Runtime& rt, const Path& path, double step, double width, const Paint& paint,
               double alpha, Path* fork_path, KindId attractor, bool sparks, double displacement,
               int depth, const WordCover* cover) {
  const double length = path.length();
  // Written as negations so that a NaN length or step also returns. A path no longer than one step
  // draws nothing, and the division below cannot be by zero.
  if (!(length > step) || !(step > 0)) return;
  const double s = step / length;
  Canvas& c = rt.canvas();
  Random& rnd = rt.random();
  const bool flat = paint.one_strip();
  const bool textured = paint.style == Style::kTextured;
  const bool can_fork = fork_path && !textured;
  const auto open = [&](double px, double py) { return cover ? cover->open_at(px, py) : 1.0; };
  Fork fork;
  // A glowing bolt needs two strips that share the centre line, one for each side, so that the
  // core can fade outward both ways.
  const int sides = flat ? 1 : 2;
  for (int side = 0; side < sides; ++side) {
    const double offset = side == 0 ? 90 : -90;
    c.strip_begin(textured ? paint.texture : kNoPicture);
    // Starts at the far end, with a half-width of 0.5.
    PathPoint p = path.at(1);
    PathPoint q = p;
    double w = 0.5, d2 = 0;
    for (int k = 0;; ++k) {
      // Taken from the index rather than by repeated subtraction, so rounding errors do not add
      // up. A path of 100 at a step of 32 gives 1, 0.68, 0.36 and 0.04.
      const double f = 1 - k * s;
      if (!(f > 0)) break;
      // Three quarters of the alpha at the far end, rising toward the full value at the start.
      const double a = alpha * (1 - f / 4);
      // Half the width at this place: for a width of 32 it is 0.5 at the far end, 8.5 halfway and
      // close to 16.5 at the start.
      w = 0.5 + (width - f * width) * 0.5;
      q = path.at(f - s);
      d2 = point_direction(q.x, q.y, p.x, p.y);
      const Color edge = paint.at(f);
      // Each path point's random value, scaled by the sweep, pushes it sideways. At a sweep of 0
      // the bolt lies on its path, and it sways as the sweep moves away from 0.
      const Vec2 shift = along(q.value * displacement, flat ? d2 + 90 : d2 - 90);
      q.x += shift.x;
      q.y += shift.y;
      const Vec2 side_w = along(w, d2 + (flat ? 90 : offset));
      const double shown = a * open(p.x, p.y);
      if (flat) {
        // The last step reaches below the path's start (0.04 - 0.32 in the example above), hence
        // the floor at 0.
        const double u = std::max(0.0, f - s);
        c.strip_vertex(p.x + side_w.x, p.y + side_w.y, u, 0, edge, shown);
        c.strip_vertex(p.x - side_w.x, p.y - side_w.y, u, 1, edge, shown);
      } else {
        // The outer vertex is transparent and the centre one lit; the strip blends between them to
        // make the glow.
        c.strip_vertex(p.x + side_w.x, p.y + side_w.y, 0, 0, edge, 0);
        c.strip_vertex(p.x, p.y, 0, 0, mix_color(kWhite, edge, kCoreColour), shown);
      }
      p = q;
      if (sparks) {
        // A spark comes once in `n` tries. With an alpha of 1 that is about one in 23 at the far
        // end and nearly one in 10 near the start. An alpha of 0 gives 0, which throw_spark takes
        // as no spark.
        const double n = a > 0 ? 10 + 10 * f / a : 0;
        if (flat)
          create_blocksparks(rt, q.x, q.y, d2, 30, n, f, edge, a, open(q.x, q.y));
        else
          create_lsparks(rt, q.x, q.y, d2, 30, n, f, edge, a, open(q.x, q.y));
      }
      // At one chance in length / step for each point, a pass over the path picks about one fork
      // on average. The second half rolls only if the first chose none.
      if (can_fork && !fork.chosen && rnd.chance(length / step)) {
        fork.chosen = true;
        fork.f = f;
        fork.from = {q.x, q.y};
        // Drawn one by one: the order of a call's arguments differs between compilers.
        const double reach = 3 * step + rnd.random(length * (1 - f));
        // An attractor may lie as far off as the whole bolt is long; without one the fork goes
        // only as far as `reach`.
        fork.to = fork_end(rt, q.x, q.y, attractor, length, d2 + tolerance(rnd, 60), reach);
        fork.width = 2 * w;
        fork.alpha = a;
      }
    }
    // Closes the strip at the path's start. `w` and `d2` still hold the last step's values, and
    // the loop always runs at least once because f begins at 1. Except on a textured strip, the
    // tip lies one half-width behind the start and is transparent, which rounds the end off.
    const Color end = paint.at(0);
    const Vec2 side_w = along(w, d2 + (flat ? 90 : offset));
    const Vec2 tip = along(w, d2);
    if (textured) {
      c.strip_vertex(q.x, q.y, 0, 0.5, end, 0);
    } else if (flat) {
      c.strip_vertex(q.x + side_w.x, q.y + side_w.y, 0, 0, end, alpha * open(q.x, q.y));
      c.strip_vertex(q.x - side_w.x, q.y - side_w.y, 0, 1, end, alpha * open(q.x, q.y));
      c.strip_vertex(q.x - tip.x, q.y - tip.y, 0, 0.5, end, 0);
    } else {
      c.strip_vertex(q.x + side_w.x, q.y + side_w.y, 0, 0, end, 0);
      c.strip_vertex(q.x - tip.x, q.y - tip.y, 0, 0, kWhite, 0);
    }
    c.strip_end();
  }
  if (can_fork) draw_fork(rt, fork, step, paint, fork_path, sparks, attractor, depth, cover);
}

}  // namespace

void draw_lightning_simple(Runtime& rt, double x1, double y1, double x2, double y2, double step,
                           double spread) {
  // Above 90 degrees a step may lead away from the goal, so this walk relies on its step bound to
  // end.
  spread = std::clamp(spread, -120.0, 120.0);
  Canvas& c = rt.canvas();
  Random& rnd = rt.random();
  const WordCover cover(rt);
  const float found = c.alpha();
  double x = x1, y = y1;
  const int bound = walk_step_bound(fmath::hypot(x2 - x1, y2 - y1), step);
  for (int i = 0; i < bound && fmath::hypot(x2 - x, y2 - y) > step; ++i) {
    const Vec2 d = along(step, point_direction(x, y, x2, y2) + tolerance(rnd, spread));
    // The caller's alpha is multiplied in here, whereas `forked` sets its own fade and only puts
    // the found value back.
    c.set_alpha(float(found * cover.open_along(x, y, x + d.x, y + d.y)));
    c.line(x, y, x + d.x, y + d.y, 1.5);
    x += d.x;
    y += d.y;
  }
  c.set_alpha(float(found * cover.open_along(x, y, x2, y2)));
  c.line(x, y, x2, y2, 1.5);
  c.set_alpha(found);
}

void draw_lightning_forked(Runtime& rt, double x1, double y1, double x2, double y2, double step,
                           Color colour, double spread, double turn, KindId attractor) {
  const WordCover cover(rt);
  forked(rt, x1, y1, x2, y2, step, colour, spread, turn, attractor, 0, &cover);
}

void draw_lightning_path(Runtime& rt, const Path& path, double step, double width, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks,
                         double displacement) {
  const WordCover cover(rt);
  path_bolt(rt, path, step, width, {Style::kPath, colour}, alpha, fork, attractor, sparks,
            displacement, 0, &cover);
}

void draw_lightning_hue(Runtime& rt, const Path& path, double step, double width, double hue1,
                        double hue2, double alpha, Path* fork, KindId attractor, bool sparks,
                        double displacement) {
  const WordCover cover(rt);
  // The fields are filled by position. The two whites are not used by this style and only bring
  // the hues to their places.
  path_bolt(rt, path, step, width, {Style::kHue, kWhite, kWhite, hue1, hue2}, alpha, fork,
            attractor, sparks, displacement, 0, &cover);
}

void draw_lightning_color(Runtime& rt, const Path& path, double step, double width, Color colour1,
                          Color colour2, double alpha, Path* fork, KindId attractor, bool sparks,
                          double displacement) {
  const WordCover cover(rt);
  path_bolt(rt, path, step, width, {Style::kColour, colour1, colour2}, alpha, fork, attractor,
            sparks, displacement, 0, &cover);
}

void draw_lightning_flat(Runtime& rt, const Path& path, double step, double width, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks,
                         double displacement) {
  const WordCover cover(rt);
  path_bolt(rt, path, step, width, {Style::kFlat, colour}, alpha, fork, attractor, sparks,
            displacement, 0, &cover);
}

void draw_lightning_textured(Runtime& rt, const Path& path, double step, double width, Color colour,
                             double alpha, Path* fork, KindId attractor, bool sparks,
                             PictureId texture, double displacement) {
  const WordCover cover(rt);
  path_bolt(rt, path, step, width, {Style::kTextured, colour, kWhite, 0, 0, texture}, alpha, fork,
            attractor, sparks, displacement, 0, &cover);
}

void draw_lightning_ring(Runtime& rt, double cx, double cy, const Path& path, double from,
                         double to, double count, double width, double rotation, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks) {
  const int n = int(std::lround(count));
  // A count that rounds to 0 would divide by zero below.
  if (n == 0 || !(to > from)) return;
  const double df = (to - from) / n;
  Canvas& c = rt.canvas();
  Random& rnd = rt.random();
  const double half = width / 2;
  Fork chosen;
  double outer = path.at(from).value + half;
  // The first strip fades outward from the ring's line, the second inward.
  for (double side : {half, -half}) {
    c.strip_begin(kNoPicture);
    // One vertex pair more than there are segments, so a full ring meets its start: 30 segments of
    // 12 degrees end at 360.
    for (int i = 0; i <= std::abs(n); ++i) {
      const double f = from + i * std::abs(df);
      const double angle = f * 360 + rotation;
      const double r = path.at(f).value;
      const Vec2 in = along(r, angle), out = along(r + side, angle);
      c.strip_vertex(cx + in.x, cy + in.y, 0, 0, kWhite, alpha);
      c.strip_vertex(cx + out.x, cy + out.y, 0, 0, colour, 0);
      outer = r + half;
      if (sparks)
        create_lsparks(rt, cx + in.x, cy + in.y, angle + (side > 0 ? 90 : -90), 0, count, f, colour,
                       alpha);
      if (fork && !chosen.chosen && rnd.chance(count)) {
        // About the ring's circumference: a radius of 90 searches 567 units for an attractor.
        const double reach = 6.3 * path.at(from).value;
        chosen.chosen = true;
        chosen.f = f;
        chosen.from = {cx + in.x, cy + in.y};
        // Off the tangent by 90 less up to 30 degrees: out of the ring, a little ahead.
        const double out = rnd.random(reach);
        chosen.to = fork_end(rt, chosen.from.x, chosen.from.y, attractor, reach,
                             angle + rnd.random(30), out);
        chosen.width = half;
        chosen.alpha = alpha;
      }
    }
    c.strip_end();
  }
  if (!chosen.chosen) return;
  // Six radii come close to a circumference, so the fork's steps are about as long as the ring's
  // segments: 30 segments with an outer radius of 100 give 20.
  const double step = std::abs(df) * 6 * outer;
  if (!(step > 0)) return;
  // A fork is chosen only when `fork` is not null, so it can be written through here.
  path_random(rnd, chosen.from.x, chosen.from.y, chosen.to.x, chosen.to.y, *fork, step,
              30 + rnd.random(30), fx_curl(rt));
  // Drawn without sparks, further forks or a word cover, so its alpha does not change over words.
  path_bolt(rt, *fork, step, chosen.width, {Style::kPath, colour}, chosen.alpha, nullptr, kNoKind,
            false, 0, 1, nullptr);
}

}  // namespace pel
