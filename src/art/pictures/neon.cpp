/*
 * Text or other strokes become polylines, a StrokeField lowers the stored distance of the pixels
 * around them, and neon_tube turns those distances into light, glass and core blended into a
 * Layer. Strokes have to be added before painting, because neon_tube walks only the box that
 * earlier adds have widened. The field keeps the smallest distance per pixel, so strokes that
 * cross or retrace each other merge into one tube instead of brightening where they meet.
 * fill_polygon stands apart from the field and blends straight from an outline.
 */
#include "art/pictures/neon.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr float kPi = 3.14159265358979f;
// Letters stand this far apart, in cap heights.
constexpr float kLetterGap = 0.24f;

// Projects the point onto the segment and measures to the nearest spot on it. Clamping t gives
// strokes round ends: from (0, 0) to (10, 0), the point (13, 4) has t = 1.3, clamped to 1, and a
// distance of 5.
float segment_distance(float px, float py, Pt a, Pt b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // A zero-length segment would divide by zero; t = 0 measures to the point itself, which add uses
  // to draw a dot.
  float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.f, 1.f);
  const float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// A letter: its strokes in a box one cap high (y down) and its advance width.
struct Glyph {
  float width;
  std::vector<Polyline> strokes;
};

// Takes a by value so it can be extended and returned. The last point of a and the first of b
// become neighbours, so the field draws a straight stroke between them if they differ.
Polyline join(Polyline a, const Polyline& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Arc ends are chosen to land on the neighbouring stroke, so changing a centre or radius means
// moving the joined points too. In P the bowl ends at y = 0.27 + 0.27 = 0.54, where the bar back
// to the stem runs. Lower-case letters and other unlisted characters get the blank.
Glyph glyph(char c) {
  switch (c) {
    case 'A':
      return {0.7f, {{{0, 1}, {0.35f, 0}, {0.7f, 1}}, {{0.14f, 0.64f}, {0.56f, 0.64f}}}};
    case 'C':
      return {0.66f, {arc(0.4f, 0.5f, 0.4f, 0.5f, 50, 310, 20)}};
    case 'D':
      return {0.66f,
              {join({{0.3f, 1}, {0, 1}, {0, 0}, {0.3f, 0}},
                    arc(0.3f, 0.5f, 0.36f, 0.5f, 90, -90, 16))}};
    case 'E':
      return {0.52f, {{{0.52f, 0}, {0, 0}, {0, 1}, {0.52f, 1}}, {{0, 0.5f}, {0.42f, 0.5f}}}};
    case 'G':
      // The arc stops at 360 degrees, at (0.76, 0.5), so the joined point draws the bar inward
      // from there.
      return {0.76f, {join(arc(0.38f, 0.5f, 0.38f, 0.5f, 45, 360, 22), {{0.42f, 0.5f}})}};
    case 'H':
      return {0.6f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}}};
    case 'I':
      // Zero width: the pen moves on by the letter gap alone.
      return {0, {{{0, 0}, {0, 1}}}};
    case 'L':
      return {0.5f, {{{0, 0}, {0, 1}, {0.5f, 1}}}};
    case 'M':
      return {0.8f, {{{0, 1}, {0, 0}, {0.4f, 0.62f}, {0.8f, 0}, {0.8f, 1}}}};
    case 'N':
      return {0.62f, {{{0, 1}, {0, 0}, {0.62f, 1}, {0.62f, 0}}}};
    case 'O':
      return {0.8f, {arc(0.4f, 0.5f, 0.4f, 0.5f, 0, 360, 28)}};
    case 'P':
      return {
          0.58f,
          {join(join({{0, 1}, {0, 0}, {0.32f, 0}}, arc(0.32f, 0.27f, 0.26f, 0.27f, 90, -90, 12)),
                {{0, 0.54f}})}};
    case 'R':
      return {
          0.6f,
          {join(join({{0, 1}, {0, 0}, {0.32f, 0}}, arc(0.32f, 0.26f, 0.26f, 0.26f, 90, -90, 12)),
                {{0, 0.52f}}),
           {{0.3f, 0.52f}, {0.6f, 1}}}};
    case 'S':
      return {0.58f,
              {join(arc(0.29f, 0.25f, 0.27f, 0.25f, 20, 270, 14),
                    arc(0.29f, 0.75f, 0.29f, 0.25f, 90, -160, 14))}};
    case 'X':
      return {0.66f, {{{0, 0}, {0.66f, 1}}, {{0.66f, 0}, {0, 1}}}};
    case 'Y':
      return {0.66f, {{{0, 0}, {0.33f, 0.5f}, {0.66f, 0}}, {{0.33f, 0.5f}, {0.33f, 1}}}};
    case '+':
      return {0.5f, {{{0.25f, 0.25f}, {0.25f, 0.75f}}, {{0, 0.5f}, {0.5f, 0.5f}}}};
    default:
      return {0.4f, {}};  // a blank
  }
}

}  // namespace

// Both ends are included, giving steps + 1 points; steps must be at least 1, as it is a divisor.
// An a1 below a0 runs the arc clockwise, which the bowls of D, P and R rely on.
Polyline arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps) {
  Polyline out;
  for (int i = 0; i <= steps; ++i) {
    const float a = (a0 + (a1 - a0) * float(i) / float(steps)) * kPi / 180.f;
    out.push_back({cx + rx * fmath::cos(a), cy - ry * fmath::sin(a)});
  }
  return out;
}

StrokeField::StrokeField(int width, int height, float reach)
    : w_(width), h_(height), reach_(reach), d_(size_t(width) * size_t(height), reach) {}

void StrokeField::add(const Polyline& line, bool closed) {
  for (size_t i = 0; i + 1 < line.size(); ++i) segment(line[i], line[i + 1]);
  // With two points the closing segment would only retrace the first.
  if (closed && line.size() > 2) segment(line.back(), line.front());
  if (line.size() == 1) segment(line[0], line[0]);
}

void StrokeField::add_all(const std::vector<Polyline>& lines) {
  for (const Polyline& l : lines) add(l);
}

// Clips the box to the field before merging it, so left to bottom can be used as pixel loops
// without further checks.
bool StrokeField::grow(int x0, int y0, int x1, int y1) {
  x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w_, x1), y1 = std::min(h_, y1);
  if (x0 >= x1 || y0 >= y1) return false;
  // An accepted box has x1 above x0 and x0 at least 0, so right is 1 or more after the first one
  // and 0 can mean empty.
  if (right == 0) {
    left = x0, top = y0, right = x1, bottom = y1;
  } else {
    left = std::min(left, x0), top = std::min(top, y0);
    right = std::max(right, x1), bottom = std::max(bottom, y1);
  }
  return true;
}

// Visits only the segment's box padded by reach. With x from 10 to 20 and a reach of 6, columns 4
// to 26 are measured, x1 being the exclusive 27.
void StrokeField::segment(Pt a, Pt b) {
  const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - reach_)));
  const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - reach_)));
  const int x1 = std::min(w_, int(std::ceil(std::max(a.x, b.x) + reach_)) + 1);
  const int y1 = std::min(h_, int(std::ceil(std::max(a.y, b.y) + reach_)) + 1);
  if (!grow(x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float& d = d_[size_t(y) * size_t(w_) + size_t(x)];
      // Pixels start at reach, so the minimum also caps box corners that lie farther away.
      d = std::min(d, segment_distance(float(x) + 0.5f, float(y) + 0.5f, a, b));
    }
}

void StrokeField::add_circle(float cx, float cy, float r) {
  const float out = r + reach_;
  const int x0 = std::max(0, int(std::floor(cx - out))),
            y0 = std::max(0, int(std::floor(cy - out)));
  const int x1 = std::min(w_, int(std::ceil(cx + out)) + 1);
  const int y1 = std::min(h_, int(std::ceil(cy + out)) + 1);
  if (!grow(x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      float& d = d_[size_t(y) * size_t(w_) + size_t(x)];
      // Distance to the ring, not the disc: it grows again toward the centre, leaving the middle
      // of a large circle unlit.
      d = std::min(d, std::abs(std::sqrt(dx * dx + dy * dy) - r));
    }
}

// Brightness acts twice: b scales the surrounding light without limit, while lit stops at 1 so
// that glass and core never pass their full strength. look.glow must be above 0, as both falloffs
// divide by it.
void neon_tube(Layer& layer, const StrokeField& field, const TubeLook& look) {
  const float b = look.brightness;
  const float lit = std::min(b, 1.f);
  const Rgba dark = mix(look.colour, Rgba{0.02f, 0.02f, 0.06f, 1}, 0.72f);
  const Rgba glass = mix(dark, look.colour, lit);
  const Rgba core = mix(look.colour, kPureWhite, 0.82f);
  const float reach = field.reach();
  const float haze_width = look.glow * 2.2f;
  // The tube's look depends on the distance alone: worked out once, in eighths of a pixel.
  struct Weights {
    float light, glass, core;
  };
  constexpr float kSteps = 8;
  // d below reach gives an index of at most reach * 8, rounded down, so the two spare entries keep
  // the lookup in range. A reach of 20 makes 162 entries, and d = 3.3 reads entry 26, worked out
  // for 3.25.
  std::vector<Weights> table(size_t(reach * kSteps) + 2);
  for (size_t i = 0; i < table.size(); ++i) {
    const float d = float(i) / kSteps;
    const float g = std::max(d - look.radius, 0.f) / look.glow, h = d / haze_width;
    // Light around the tube adds up and fades out before the field's reach.
    const float light = b * (0.55f * fmath::exp(-0.5f * g * g) + 0.2f * fmath::exp(-0.5f * h * h)) *
                        (1 - smoothstep(0.7f * reach, reach, d));
    // Unlit glass keeps 0.55 of its opacity, while light and core drop to zero. The core is
    // narrower than the glass: 1.52 pixels in radius for a tube of 4.
    table[i] = {light, coverage(d - look.radius, 1.3f) * (0.55f + 0.45f * lit),
                coverage(d - look.radius * 0.38f, 1.3f) * lit};
  }
  for (int y = field.top; y < field.bottom; ++y)
    for (int x = field.left; x < field.right; ++x) {
      const float d = field.at(x, y);
      if (d >= reach) continue;
      const Weights& w = table[size_t(d * kSteps)];
      if (w.light > 0.003f) layer.blend(x, y, fade(look.colour, w.light), Blend::kAdd);
      // The glass and its core sit on top of the light.
      if (w.glass > 0) layer.blend(x, y, fade(glass, w.glass), Blend::kOver);
      if (w.core > 0) layer.blend(x, y, fade(core, w.core), Blend::kOver);
    }
}

// Works row by row: finds where the outline crosses the row's centre line, sorts the crossings and
// fills between pairs. Edges are hard, without partial coverage.
void fill_polygon(Layer& layer, const Polyline& outline, Rgba colour) {
  if (outline.size() < 3) return;
  float top = outline[0].y, bottom = outline[0].y;
  for (const Pt& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  std::vector<float> xs;
  for (int y = std::max(0, int(top)); y < std::min(layer.height(), int(bottom) + 1); ++y) {
    const float fy = float(y) + 0.5f;
    xs.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
      const Pt a = outline[i], c = outline[(i + 1) % outline.size()];
      // Counting a point on the line as above it makes a vertex there count once when the outline
      // passes through and zero or two times at a peak, so crossings stay paired. Horizontal edges
      // fail the test, which also keeps the division from hitting zero.
      if ((a.y <= fy) != (c.y <= fy)) xs.push_back(a.x + (fy - a.y) * (c.x - a.x) / (c.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // A pixel is filled when its centre lies in the span, left end included and right end not, so
    // touching spans don't blend one twice. From 2.3 to 5.7 this fills pixels 2 to 5.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = std::max(0, int(std::ceil(xs[i] - 0.5f)));
           x < std::min(layer.width(), int(std::ceil(xs[i + 1] - 0.5f))); ++x)
        layer.blend(x, y, colour, Blend::kOver);
  }
}

// x is the pen, moved on by each letter's width and gap. Strokes stay separate polylines, so no
// tube links two letters.
std::vector<Polyline> neon_text(std::string_view text, float x, float top, float cap) {
  std::vector<Polyline> out;
  for (char c : text) {
    const Glyph g = glyph(c);
    for (const Polyline& s : g.strokes) {
      Polyline placed;
      for (const Pt& p : s) placed.push_back({x + p.x * cap, top + p.y * cap});
      out.push_back(std::move(placed));
    }
    x += (g.width + kLetterGap) * cap;
  }
  return out;
}

// Uses the same advances as neon_text, less the gap after the last letter: HI at cap 100 is 84 +
// 24 - 24 = 84. It measures centre lines, so the tube's radius and glow extend beyond it.
float neon_text_width(std::string_view text, float cap) {
  float w = 0;
  for (char c : text) w += (glyph(c).width + kLetterGap) * cap;
  return text.empty() ? 0 : w - kLetterGap * cap;
}

}  // namespace pel::art
