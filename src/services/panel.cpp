/*
 * Builds panels, halos, buttons, rings and labels out of the canvas's strips, lines and text.
 * Fills and halos take their outline from round_path, so layers given the same box and radius meet
 * exactly at the edge; neon_panel and close_button stack such layers from back to front. These
 * functions leave their own colour, alpha and text settings on the canvas, so a caller that needs
 * the old ones holds a KeepCanvasState around them.
 */
#include "services/panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/fmath.h"

namespace pel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCornerSteps = 10;

// The outline of a rounded box, clockwise from the top-left corner's start, grown by `out`.
std::vector<Vec2> round_path(Box b, double radius, double out) {
  // Limited to half the shorter side so the corner arcs cannot overlap: a box 64 high asked for
  // radius 40 gets 32.
  radius = std::min({radius, (b.right - b.left) / 2, (b.bottom - b.top) / 2});
  // The order must match the start angles below: top-right, bottom-right, bottom-left, top-left.
  const Vec2 centres[4] = {{b.right - radius, b.top + radius},
                           {b.right - radius, b.bottom - radius},
                           {b.left + radius, b.bottom - radius},
                           {b.left + radius, b.top + radius}};
  std::vector<Vec2> path;
  for (int corner = 0; corner < 4; ++corner) {
    // Start angles (screen y down): top-right at -90, bottom-right 0, bottom-left 90, top-left 180.
    const double start = -90.0 + 90.0 * corner;
    // Both ends of each arc are included, which gives 11 points a corner and 44 in all. The
    // straight sides come from joining one corner's last point to the next one's first; closing
    // the loop is left to the caller.
    for (int i = 0; i <= kCornerSteps; ++i) {
      double a = (start + 90.0 * i / kCornerSteps) * kPi / 180;
      // Only the arc radius grows with `out`, not the centres, so two paths of one box have
      // matching points at each index. glow_round_box relies on that to pair them.
      path.push_back({centres[corner].x + (radius + out) * fmath::cos(a),
                      centres[corner].y + (radius + out) * fmath::sin(a)});
    }
  }
  return path;
}

Color lerp(Color a, Color b, double t) {
  // Keeps each channel between its two end values, so the cast to eight bits cannot wrap.
  t = std::clamp(t, 0.0, 1.0);
  // The difference is taken as int and may be negative: from 200 to 100 at 0.25 gives 175.
  auto ch = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

Color brighter(Color c, double k) {
  return lerp(c, kWhite, k);
}

}  // namespace

void dim_screen(Canvas& c, double alpha) {
  c.set_blend(BlendMode::kNormal);
  c.set_color({2, 3, 10});
  c.set_alpha(float(alpha));
  c.rectangle(0, 0, kScreenW, kScreenH, false);
}

void fill_round_box(Canvas& c, Box box, double radius, Color top, Color bottom, double alpha) {
  const std::vector<Vec2> path = round_path(box, radius, 0);
  const Vec2 mid{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const double h = box.bottom - box.top;
  auto colour_at = [&](double y) { return lerp(top, bottom, (y - box.top) / h); };
  // A fan from the centre, as a strip that touches the centre between rim points.
  c.strip_begin(kNoPicture);
  // One step past the end, wrapped to the first point, closes the rim.
  for (size_t i = 0; i <= path.size(); ++i) {
    const Vec2& p = path[i % path.size()];
    c.strip_vertex(p.x, p.y, 0, 0, colour_at(p.y), alpha);
    // Returning to the centre after each rim point works because a rounded box is convex: every
    // line from the centre stays inside it.
    c.strip_vertex(mid.x, mid.y, 0, 0, colour_at(mid.y), alpha);
  }
  c.strip_end();
}

void glow_round_box(Canvas& c, Box box, double radius, double width, Color color, double alpha) {
  const std::vector<Vec2> inner = round_path(box, radius, 0),
                          outer = round_path(box, radius, width);
  // Only the blend mode is put back, so halos can be drawn between other layers without changing
  // how those blend.
  const BlendMode was = c.blend();
  c.set_blend(BlendMode::kAdditive);
  c.strip_begin(kNoPicture);
  for (size_t i = 0; i <= inner.size(); ++i) {
    const size_t k = i % inner.size();
    c.strip_vertex(inner[k].x, inner[k].y, 0, 0, color, alpha);
    // Alpha 0 on the outer path makes the halo fade to nothing across its width.
    c.strip_vertex(outer[k].x, outer[k].y, 0, 0, color, 0);
  }
  c.strip_end();
  c.set_blend(was);
}

void neon_panel(Canvas& c, Box box, double radius, Color accent, double alpha) {
  // fill_round_box draws with whatever blend mode is set, so the glass needs normal blending
  // chosen first.
  c.set_blend(BlendMode::kNormal);
  fill_round_box(c, box, radius, kPanelTop, kPanelBottom, 0.94 * alpha);
  // The halo outside, then the rim: a soft band, a bright line and a thin white core.
  glow_round_box(c, box, radius, 46, accent, 0.22 * alpha);
  glow_round_box(c, box, radius, 12, accent, 0.55 * alpha);
  // Box and radius shrink by the same 3 units, which keeps the corner centres in place; the line
  // then grows 3 units outwards and ends on the panel's edge.
  const Box inset{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
  glow_round_box(c, inset, radius - 3, 3, brighter(accent, 0.6), 0.9 * alpha);
  // A faint sheen along the top inner edge, as on glass.
  const Box sheen{box.left + 14, box.top + 8, box.right - 14, box.top + 10};
  glow_round_box(c, sheen, 1, 16, accent, 0.06 * alpha);
}

void close_button(Canvas& c, double x, double y, double radius, Color accent, double alpha) {
  // A square box whose radius is half its side comes out as a circle.
  const Box round{x - radius, y - radius, x + radius, y + radius};
  c.set_blend(BlendMode::kNormal);
  fill_round_box(c, round, radius, kPanelTop, kPanelBottom, alpha);
  glow_round_box(c, round, radius, 18, accent, 0.35 * alpha);
  glow_round_box(c, {round.left + 2, round.top + 2, round.right - 2, round.bottom - 2}, radius - 2,
                 3, brighter(accent, 0.5), alpha);
  const double k = radius * 0.38;
  c.set_blend(BlendMode::kAdditive);
  // The wide faint stroke in the accent colour goes first, then the narrow white one over it, so
  // the X looks lit from within.
  for (double w : {9.0, 4.0}) {
    c.set_color(w > 5 ? accent : kWhite);
    c.set_alpha(float(w > 5 ? 0.35 * alpha : alpha));
    c.line(x - k, y - k, x + k, y + k, w);
    c.line(x - k, y + k, x + k, y - k, w);
  }
  c.set_blend(BlendMode::kNormal);
}

void progress_ring(Canvas& c, double x, double y, double radius, double fraction, Color color,
                   double alpha) {
  constexpr int kSteps = 48;
  c.set_blend(BlendMode::kAdditive);
  c.set_color(color);
  for (int pass = 0; pass < 2; ++pass) {
    // A faint full track, then the filled part bright.
    const int steps = pass == 0 ? kSteps : int(std::ceil(kSteps * std::clamp(fraction, 0.0, 1.0)));
    c.set_alpha(float(pass == 0 ? 0.18 * alpha : 0.9 * alpha));
    for (int i = 0; i < steps; ++i) {
      // Starts at the top, and growing angles run clockwise because y points down.
      double a0 = -kPi / 2 + 2 * kPi * i / kSteps, a1 = -kPi / 2 + 2 * kPi * (i + 1) / kSteps;
      c.line(x + radius * fmath::cos(a0), y + radius * fmath::sin(a0), x + radius * fmath::cos(a1),
             y + radius * fmath::sin(a1), 4);
    }
  }
  c.set_blend(BlendMode::kNormal);
}

// Sets every piece of text state it depends on, so the result does not change with what was drawn
// before.
void label(Canvas& c, double x, double y, std::string_view text, double scale, Color color,
           HAlign align, FontId font, double alpha) {
  c.set_blend(BlendMode::kNormal);
  c.set_font(font);
  c.set_halign(align);
  c.set_valign(VAlign::kTop);
  c.set_color(color);
  c.set_alpha(float(alpha));
  c.text_transformed(x, y, text, scale, scale);
}

}  // namespace pel
