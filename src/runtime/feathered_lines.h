// Lines drawn as light rather than wire. Each segment becomes a quad textured with a soft
// profile: a bright, anti-aliased core as wide as the line and a halo that fades to nothing a
// few widths out. A segment that starts where an earlier one of the same width ended is
// joined to it on their shared bisector, so a polyline has neither gaps nor doubled light at
// its bends; free ends get round soft caps.
#pragma once

#include <vector>

#include "runtime/canvas_backend.h"
#include "runtime/picture.h"
#include "runtime/types.h"

namespace pel {

class FeatheredLines {
 public:
  // The quad reaches this many half widths from the centre line; the core is one of them.
  static constexpr double kReach = 10;

  // The texture every feathered line samples: a white radial falloff in its alpha. Its middle
  // column is the profile across a line, its left and right halves the round caps.
  static const Picture& profile();

  void add(double x1, double y1, double x2, double y2, double width, Color c1, Color c2,
           float alpha);
  bool empty() const { return segments_.empty(); }
  // Triangles for everything added since the last clear, segment by segment in the order
  // added: start cap (free ends only), body, end cap. Writes at most max_vertices() to `out`
  // and returns how many it wrote.
  int build(DrawVertex* out) const;
  size_t max_vertices() const { return segments_.size() * 18; }
  void clear() { segments_.clear(); }

 private:
  struct Segment {
    double x1, y1, x2, y2;
    double dx, dy;  // unit direction
    double half;    // half the drawn line's width
    Color c1, c2;
    float alpha;
    int prev = -1;
    int next = -1;
  };
  // The offset from an end of s to its quad's corner on the normal's side: along the normal,
  // or along the bisector when `other` (-1 for none) joins it there.
  void corner(const Segment& s, int other, double* ox, double* oy) const;
  bool joined(const Segment& a, const Segment& b) const;

  std::vector<Segment> segments_;
};

}  // namespace pel
