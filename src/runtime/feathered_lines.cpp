#include "runtime/feathered_lines.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr int kProfileSize = 64;  // even, so the middle column falls between two texels
// A joint at a sharper turn would stretch its corner far past the segments it joins.
constexpr double kMiterLimit = 2;
constexpr double kSharpestJoin = -0.5;  // cosine of the sharpest turn that is joined (120°)
// Joins are looked for among the last few segments: a bolt's two passes interleave.
constexpr int kLookBack = 4;

// Brightness at t half-reaches from the centre line (0 on the line, 1 at the quad's edge).
double light_at(double t) {
  const double core_edge = 1 / FeatheredLines::kReach;
  const double ramp = 0.5 * core_edge;  // anti-aliased edge of the core
  const double core = std::clamp((core_edge - t) / ramp + 0.5, 0.0, 1.0);
  const double halo = t >= 1 ? 0 : 0.4 * fmath::pow(1 - t, 2.5);
  return core + (1 - core) * halo;
}

Picture make_profile() {
  Picture p;
  p.name = "feathered_line";
  Image img(kProfileSize, kProfileSize);
  const double half = kProfileSize / 2.0;
  for (int y = 0; y < kProfileSize; ++y)
    for (int x = 0; x < kProfileSize; ++x) {
      const double px = (x + 0.5) / half - 1, py = (y + 0.5) / half - 1;
      uint8_t* o = img.at(x, y);
      o[0] = o[1] = o[2] = 255;
      o[3] = uint8_t(std::lround(255 * light_at(std::sqrt(px * px + py * py))));
    }
  p.frames.push_back(std::move(img));
  p.mask_full();
  return p;
}

// Two triangles from the pair of corners (a+, a-) to (b+, b-); returns the vertex after them.
DrawVertex* quad(DrawVertex* out, const DrawVertex& ap, const DrawVertex& am, const DrawVertex& bp,
                 const DrawVertex& bm) {
  out[0] = ap;
  out[1] = am;
  out[2] = bp;
  out[3] = am;
  out[4] = bm;
  out[5] = bp;
  return out + 6;
}

DrawVertex vertex(double x, double y, float u, float v, Color c, float alpha) {
  return {float(x), float(y), u, v, c, alpha};
}
}  // namespace

const Picture& FeatheredLines::profile() {
  // Lives as long as the process: backends key their textures by the pixels' address.
  static const Picture kProfile = make_profile();
  return kProfile;
}

void FeatheredLines::add(double x1, double y1, double x2, double y2, double width, Color c1,
                         Color c2, float alpha) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !(width > 0)) return;
  Segment s{x1, y1, x2, y2, dx / len, dy / len, width / 2, c1, c2, alpha};
  const int self = int(segments_.size());
  for (int i = self - 1; i >= 0 && i >= self - kLookBack; --i) {
    Segment& o = segments_[size_t(i)];
    if (o.half != s.half) continue;
    if (s.prev < 0 && o.next < 0 && o.x2 == x1 && o.y2 == y1) {
      s.prev = i;
      o.next = self;
    } else if (s.next < 0 && o.prev < 0 && o.x1 == x2 && o.y1 == y2) {
      // Closes a loop: the last side of an outline meets the first.
      s.next = i;
      o.prev = self;
    }
  }
  segments_.push_back(s);
}

bool FeatheredLines::joined(const Segment& a, const Segment& b) const {
  return a.dx * b.dx + a.dy * b.dy > kSharpestJoin;
}

void FeatheredLines::corner(const Segment& s, int other, double* ox, double* oy) const {
  const double reach = s.half * kReach;
  double nx = -s.dy, ny = s.dx;
  if (other >= 0 && joined(s, segments_[size_t(other)])) {
    const Segment& o = segments_[size_t(other)];
    // The bisector of the two normals; both quads end on it, so they share that edge.
    double mx = nx - o.dy, my = ny + o.dx;
    const double ml = std::sqrt(mx * mx + my * my);
    mx /= ml;
    my /= ml;
    const double k = std::min(kMiterLimit, 1 / (mx * nx + my * ny));
    nx = mx * k;
    ny = my * k;
  }
  *ox = nx * reach;
  *oy = ny * reach;
}

int FeatheredLines::build(DrawVertex* out) const {
  DrawVertex* const first = out;
  for (const Segment& s : segments_) {
    const double reach = s.half * kReach;
    const double nx = -s.dy * reach, ny = s.dx * reach;
    const double ex = s.dx * reach, ey = s.dy * reach;
    const bool free_start = s.prev < 0 || !joined(segments_[size_t(s.prev)], s);
    const bool free_end = s.next < 0 || !joined(s, segments_[size_t(s.next)]);
    double sx, sy, tx, ty;
    corner(s, free_start ? -1 : s.prev, &sx, &sy);
    corner(s, free_end ? -1 : s.next, &tx, &ty);
    const float a = s.alpha;
    const DrawVertex start_p = vertex(s.x1 + sx, s.y1 + sy, 0.5f, 0, s.c1, a);
    const DrawVertex start_m = vertex(s.x1 - sx, s.y1 - sy, 0.5f, 1, s.c1, a);
    const DrawVertex end_p = vertex(s.x2 + tx, s.y2 + ty, 0.5f, 0, s.c2, a);
    const DrawVertex end_m = vertex(s.x2 - tx, s.y2 - ty, 0.5f, 1, s.c2, a);
    if (free_start)
      out = quad(out, vertex(s.x1 - ex + nx, s.y1 - ey + ny, 0, 0, s.c1, a),
                 vertex(s.x1 - ex - nx, s.y1 - ey - ny, 0, 1, s.c1, a), start_p, start_m);
    out = quad(out, start_p, start_m, end_p, end_m);
    if (free_end)
      out = quad(out, end_p, end_m, vertex(s.x2 + ex + nx, s.y2 + ey + ny, 1, 0, s.c2, a),
                 vertex(s.x2 + ex - nx, s.y2 + ey - ny, 1, 1, s.c2, a));
  }
  return int(out - first);
}

}  // namespace pel
