// What is laid out in the rooms: the faint side rails at the room's edges, the floating gem that
// shimmers and the two dashes it turns at.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/solid.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

// --- Side rails --------------------------------------------------------------------------------

constexpr int kRailW = 12, kRailH = 1280;
constexpr Rgba kRailColour = rgb255(96, 120, 255);

// The left rail, x 0..12 of the room, glowing toward the field on its right; faint, so it
// frames the field without drawing the eye. Ticks every 80 units give the fall a measure.
Image rail() {
  Layer layer(kRailW + kSolidMargin, kRailH);
  constexpr float kEdge = kRailW - 1.5f;
  paint(layer, [](float x, float y) {
    const float line = coverage(std::abs(x - kEdge) - 0.9f);
    const float glass = x < kEdge ? 0.14f + 0.1f * x / kEdge : 0.f;
    const float tick_y = std::abs(std::fmod(y, 80.f) - 40.f);
    const float tick = coverage(tick_y - 0.8f) * coverage(kEdge - 5 - x) * (x < kEdge ? 1.f : 0.f);
    const float out = x > kEdge ? 0.28f * glow(x - kEdge, 4.f) : 0.f;
    const float a = std::min(1.f, 0.6f * line + glass + 0.35f * tick + out);
    return fade(mix(kRailColour, kPureWhite, 0.45f * line), a);
  });
  return layer.image();
}

void add_rails(PictureBank& bank) {
  const Image left = rail();
  const Rect left_body{0, 0, kRailW, kRailH};
  bank.add(placed("spr_side_wall", {left}, 0, 0, left_body));
  const Rect right_body{kSolidMargin, 0, kSolidMargin + kRailW, kRailH};
  bank.add(placed("spr_side_Wallrihgt", {flipped(left)}, kSolidMargin, 0, right_body));
}

// --- The floating gem --------------------------------------------------------------------------

constexpr int kGemImages = 8;
constexpr Plate kGem = plate(60, 60);

// A cut gem in the 60 x 60 body: a flat table on top, the girdle a third of the way down, the
// point at the bottom; three facets above the girdle and three below.
struct GemCut {
  Polygon outline;
  std::array<Polygon, 6> facets;
};

GemCut gem_cut() {
  const Rect& b = kGem.body;
  const float girdle = b.top + 20, cx = kGem.cx;
  const Point tl{cx - 16, b.top + 2}, tr{cx + 16, b.top + 2}, gl{b.left, girdle},
      gr{b.right, girdle}, gml{cx - 10, girdle}, gmr{cx + 10, girdle}, tip{cx, b.bottom};
  return {{tl, tr, gr, tip, gl},
          {{{gl, tl, gml},
            {tl, tr, gmr, gml},
            {tr, gr, gmr},
            {gl, gml, tip},
            {gml, gmr, tip},
            {gmr, gr, tip}}}};
}

// Tints of the facets, like the fire of a cut stone: ice, lilac and rose.
constexpr Rgba kFacetTints[6] = {rgb255(170, 240, 255), rgb255(230, 250, 255),
                                 rgb255(200, 200, 255), rgb255(120, 210, 255),
                                 rgb255(255, 190, 240), rgb255(150, 170, 255)};
constexpr Rgba kGemHalo = rgb255(120, 220, 255);

// A glint travels across the facets, left to right and round again, and a twinkle on the table
// flares once a loop.
Picture gem() {
  const GemCut cut = gem_cut();
  struct Texel {
    float body, halo, edge, seam, twinkle;
    int facet;
  };
  std::vector<Texel> texels;
  for (int y = 0; y < kGem.h; ++y)
    for (int x = 0; x < kGem.w; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float sd = sd_polygon(px, py, cut.outline) + 0.5f;
      Texel t{coverage(sd),
              0.7f * glow(sd, 6.f) * border_fade(px, py, kGem.w, kGem.h),
              coverage(sd) - coverage(sd + 1.6f),
              1e9f,
              0,
              0};
      for (int i = 0; i < 6; ++i) {
        const float d = sd_polygon(px, py, cut.facets[size_t(i)]);
        if (d < 0) t.facet = i;
        t.seam = std::min(t.seam, std::abs(d));
      }
      t.seam = coverage(t.seam - 0.5f) * coverage(sd + 1.5f);
      const float sx = px - (kGem.cx - 7), sy = py - (kGem.body.top + 9);
      t.twinkle = fmath::exp(-(sx * sx + sy * sy) / 6.f) +
                  0.6f * fmath::exp(-std::abs(sx) / 1.2f - sy * sy / 40.f) +
                  0.6f * fmath::exp(-std::abs(sy) / 1.2f - sx * sx / 40.f);
      texels.push_back(t);
    }
  std::vector<Image> frames;
  for (int f = 0; f < kGemImages; ++f) {
    const float phase = float(f) / kGemImages;
    std::array<float, 6> lit;
    for (size_t i = 0; i < 6; ++i) {
      // Facets in order from left to right, the lower ones a little behind the upper ones.
      const float place = (float(i % 3) + (i < 3 ? 0.f : 0.5f)) / 3.f;
      const float c = fmath::cos(2 * kPi * (phase - place));
      lit[i] = 0.62f + 0.38f * c * c * c * c * (c > 0 ? 1.f : 0.f);
    }
    const float twinkle = fmath::pow(0.5f + 0.5f * fmath::cos(2 * kPi * phase), 3.f);
    Layer layer(kGem.w, kGem.h);
    for (int y = 0; y < kGem.h; ++y)
      for (int x = 0; x < kGem.w; ++x) {
        const Texel& t = texels[size_t(y) * kGem.w + size_t(x)];
        const float glow_k = 0.75f + 0.25f * twinkle;
        layer.blend(x, y, fade(kGemHalo, t.halo * (1 - t.body) * glow_k), Blend::kAdd);
        if (t.body > 0) {
          const float l = lit[size_t(t.facet)];
          Rgba c = mix(mix(rgb255(30, 90, 170), kFacetTints[t.facet], l), kPureWhite,
                       std::max(0.f, l - 0.8f) * 2.5f);
          c = mix(c, kPureWhite, std::min(1.f, 0.8f * t.seam + t.edge));
          layer.blend(x, y, fade(c, t.body * 0.95f), Blend::kOver);
        }
        layer.blend(x, y, fade(kPureWhite, std::min(1.f, t.twinkle * twinkle)), Blend::kAdd);
      }
    add_frame(frames, layer.image());
  }
  return centred("spr_object105", std::move(frames), kGem);
}

// --- The turning marks -------------------------------------------------------------------------

// Faint dashes 80 x 8 with a small chevron in the middle pointing the way the gem goes from
// them: down from the upper mark, up from the lower one.
Picture mark(const char* name, float dir) {
  constexpr Plate p = plate(80, 8);
  Layer layer(p.w, p.h);
  paint(layer, [=](float x, float y) {
    const float dx = x - p.cx, dy = y - p.cy;
    float d = 1e9f;
    for (float at : {-32.f, -18.f, 18.f, 32.f})
      d = std::min(d, sd_segment(dx, dy, {at - 4, 0}, {at + 4, 0}) - 1.2f);
    d = std::min(d, std::min(sd_segment(dx, dy, {-5, -dir * 2.5f}, {0, dir * 2.5f}),
                             sd_segment(dx, dy, {5, -dir * 2.5f}, {0, dir * 2.5f})) -
                        1.f);
    const float a = 0.5f * coverage(d) + 0.22f * glow(d, 3.f) * (1 - coverage(d));
    return fade(mix(kGemHalo, kPureWhite, 0.4f * coverage(d)), a);
  });
  return centred(name, {layer.image()}, p);
}

}  // namespace

void add_decoration_pictures(PictureBank& bank) {
  add_rails(bank);
  bank.add(gem());
  bank.add(mark("spr_object106", 1));
  bank.add(mark("spr_object1061", -1));
}

}  // namespace pel::art
