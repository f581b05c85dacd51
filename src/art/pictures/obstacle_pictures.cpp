// Obstacles in four colour themes (one image each, colore 0 to 3), the animated blocks, the
// gates, the stage markers, the coin shard and the rising sparks. The sizes and origins are
// part of the game: the pair at rest (x 283.5..437.5) passes between the side blocks, the
// spread pair (..126.5 and 592.5..) around the centre pieces and the closed doors.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/solid.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr Rgba kGold = rgb255(255, 200, 70);

// --- Side blocks -------------------------------------------------------------------------------
// A slab from the wall with a pointed inner tip at mid-height, where the kind's glow sits. The
// origin is on the picture's bottom edge, below the slab.

struct BlockPlan {
  int w, h;         // picture; the origin is on its bottom edge
  float lift;       // how far above the origin the slab ends
  float tip_depth;  // how far the point reaches past the straight edge
  float xorigin;    // for the block pointing right; its mirror uses w - xorigin
};

// The block pointing right; the tip is on the right edge of the mask at mid-height.
Polygon block_outline(const BlockPlan& b) {
  const float l = kSolidMargin, r = float(b.w - kSolidMargin), top = kSolidMargin,
              bottom = float(b.h) - b.lift;
  const float mid = (top + bottom) * 0.5f, c = r - b.tip_depth;
  return {{l, top}, {c, top}, {r, mid}, {c, bottom}, {l, bottom}};
}

void add_block_pair(PictureBank& bank, const char* right_name, const char* left_name,
                    const BlockPlan& b) {
  const Polygon outline = block_outline(b);
  const float top = outline[0].y, bottom = outline[4].y, mid = outline[2].y;
  // A rail running toward the tip and an echo of the outline inside it.
  const Point rail_from{kSolidMargin + 40, mid}, rail_to{outline[1].x - 26, mid};
  Finish finish;
  finish.inlays.push_back(
      [=](float x, float y) { return sd_segment(x, y, rail_from, rail_to) - 4; });
  finish.inlays.push_back(rounded_polygon(inset(outline, 24), 6));
  const Solid solid(b.w, b.h, rounded_polygon(outline, 9), finish);
  const Rect mask{kSolidMargin, top, float(b.w - kSolidMargin), bottom};
  bank.add(themed(right_name, solid, b.xorigin, float(b.h), mask));
  bank.add(themed(left_name, solid, float(b.w) - b.xorigin, float(b.h), mask, true));
}

// --- Centre pieces ------------------------------------------------------------------------------

// A propeller bar 400 x 56, turning about its centre.
Picture spinning_bar() {
  constexpr int kW = 400 + 2 * kSolidMargin, kH = 56 + 2 * kSolidMargin;
  constexpr float cx = kW * 0.5f, cy = kH * 0.5f;
  const Shape body = [=](float x, float y) {
    return sd_segment(x, y, {kSolidMargin + 28, cy}, {kW - kSolidMargin - 28, cy}) - 28;
  };
  Finish finish;
  finish.inlays.push_back(disc(cx, cy, 15));
  for (float side : {-1.f, 1.f})
    finish.inlays.push_back([=](float x, float y) {
      return sd_segment(x, y, {cx + side * 42, cy}, {cx + side * 158, cy}) - 6;
    });
  return themed("spr_collision_3", Solid(kW, kH, body, finish), cx, cy,
                {kSolidMargin, kSolidMargin, kW - kSolidMargin, kH - kSolidMargin});
}

// A square blade 250 x 250, turning about its centre.
Picture spinning_square() {
  constexpr int kS = 250 + 2 * kSolidMargin;
  constexpr float c = kS * 0.5f;
  const Shape body =
      round_rect({kSolidMargin, kSolidMargin, kS - kSolidMargin, kS - kSolidMargin}, 24);
  Finish finish;
  finish.inlays.push_back(
      [=](float x, float y) { return (std::abs(x - c) + std::abs(y - c) - 78) * 0.7071f; });
  finish.inlays.push_back(disc(c, c, 22));
  for (float dx : {-88.f, 88.f})
    for (float dy : {-88.f, 88.f}) finish.inlays.push_back(disc(c + dx, c + dy, 8));
  return themed("spr_collision_4", Solid(kS, kS, body, finish), c, c,
                {kSolidMargin, kSolidMargin, kS - kSolidMargin, kS - kSolidMargin});
}

// --- Closing doors -----------------------------------------------------------------------------
// Slabs 80 high with their origin at the top of the inner edge, hazard-striped, with a latch
// line along the edge that meets the other door.

Picture door(const char* name, int body_w, bool inner_edge_right) {
  const int w = body_w + 2 * kSolidMargin, h = 80 + 2 * kSolidMargin;
  const Rect box{kSolidMargin, kSolidMargin, float(w - kSolidMargin), float(h - kSolidMargin)};
  const Shape body = round_rect(box, 10);
  const float latch = inner_edge_right ? box.right - 20 : box.left + 20;
  Finish finish;
  finish.hazard = true;
  finish.inlays.push_back(round_rect({latch - 5, box.top + 12, latch + 5, box.bottom - 12}, 4));
  return themed(name, Solid(w, h, body, finish), inner_edge_right ? box.right : box.left, box.top,
                box);
}

// --- Animated blocks ---------------------------------------------------------------------------
// A molten block 170 x 170 around its centre with an eye that opens over images 1 to 4 and then
// pulses over images 5 to 9, chevrons on the side that faces the middle of the room.

constexpr int kEyeFrames = 10;

Image eye_frame(const Image& body, int frame) {
  constexpr int kS = 170 + 2 * kSolidMargin;
  constexpr float c = kS * 0.5f;
  const float open = std::min(1.f, float(frame) / 4.f);
  const float pulse = frame >= 5 ? 0.5f + 0.5f * fmath::sin(float(frame - 5) / 5.f * 2 * kPi) : 0.f;
  const float ry = 3.f + 29.f * open + 4.f * pulse, rx = 34.f + 4.f * pulse;
  const float spin = float(frame) * 9.f * kPi / 180.f;
  Layer layer(kS, kS);
  paint(layer, [&](float x, float y) {
    const float dx = x - c, dy = y - c;
    const float e = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
    const float sd_eye = (e - 1.f) * std::min(rx, ry);
    float light = 0.9f * coverage(sd_eye, 1.5f) + (0.35f + 0.35f * pulse) * glow(sd_eye, 10.f);
    // The hot pupil.
    const float core = fmath::exp(-(dx * dx + dy * dy) / (120.f + 240.f * open));
    // A ring of dashes around the eye, turning as it pulses.
    const float r = fmath::hypot(dx, dy), a = fmath::atan2(dy, dx) + spin;
    const float dash = smoothstep(0.2f, 0.5f, fmath::cos(a * 8.f)) * open;
    light += 0.8f * dash * coverage(std::abs(r - 58.f) - 2.f);
    // Chevrons pointing right, toward the middle of the room from the left.
    for (int i = 0; i < 3; ++i) {
      const float tip = 46.f + float(i) * 12.f;
      const float d = std::abs(dx - (tip - std::abs(dy) * 0.6f));
      if (std::abs(dy) < 18.f) light += 0.7f * open * coverage(d - 1.6f);
    }
    Rgba col = mix(kMolten.rim, kPureWhite, std::min(1.f, core * 1.4f));
    return fade(col, std::clamp(light + core * open, 0.f, 1.f));
  });
  Image out = body;
  composite(out, layer.image(), 0, 0, Blend::kAdd);
  return out;
}

// The left block; the right one is its mirror image.
void add_eye_blocks(PictureBank& bank) {
  constexpr int kS = 170 + 2 * kSolidMargin;
  const Shape body =
      round_rect({kSolidMargin, kSolidMargin, kS - kSolidMargin, kS - kSolidMargin}, 28);
  Finish finish;
  finish.inlays.push_back(disc(kS * 0.5f, kS * 0.5f, 50));
  const Image base = Solid(kS, kS, body, finish).shade(kMolten);
  Picture left;
  left.name = "spr_obstacle_left_anim";
  left.xorigin = left.yorigin = kS * 0.5f;
  left.mask_left = left.mask_top = kSolidMargin;
  left.mask_right = left.mask_bottom = kS - kSolidMargin;
  Picture right = left;  // before the frames: the same place and mask
  right.name = "spr_obstacle_right_anim";
  std::vector<std::function<Image()>> frames;
  for (int f = 0; f < kEyeFrames; ++f) frames.push_back([&base, f] { return eye_frame(base, f); });
  left.frames = paint_side_by_side<Image>(frames);
  // Each mirrored frame is kept as the bank keeps it as soon as it is made, so the two sets are
  // never all held as painted at once.
  for (const Image& f : left.frames) add_frame(right.frames, flipped(f));
  bank.add(std::move(left));
  bank.add(std::move(right));
}

// --- Bands across the room ----------------------------------------------------------------------

// The middle marker: a gold bar with chevrons pointing up; image 1 is its flash.
Picture stage_band() {
  constexpr int kW = 720, kH = 44;
  constexpr float cy = kH * 0.5f;
  Picture p;
  p.name = "spr_stageup";
  for (float strength : {0.6f, 1.f, 0.8f}) {
    Layer layer(kW, kH);
    const Shape bar = round_rect({0, cy - 3, kW, cy + 3}, 3);
    paint(layer, [&](float x, float y) {
      const float sb = bar(x, y);
      const float lx = std::fmod(x, 48.f) - 24.f, ly = y - cy;
      const float sc =
          std::min(sd_segment(lx, ly, {-11, 8}, {0, -8}), sd_segment(lx, ly, {0, -8}, {11, 8})) -
          1.6f;
      const float core = std::max(coverage(sb), coverage(sc));
      const float a = 0.95f * core + 0.5f * glow(std::min(sb, sc), 5.f) +
                      0.18f * fmath::exp(-std::abs(ly) / 12.f);
      Rgba c = mix(kGold, kPureWhite, core * (0.35f + 0.6f * (strength - 0.6f) / 0.4f));
      return fade(c, std::min(1.f, a * strength));
    });
    add_frame(p.frames, layer.image());
  }
  p.mask_full();
  return p;
}

// The finish line: two rows of chequers between bright rails; image 1 is brighter.
Picture finish_band() {
  constexpr int kW = 720, kH = 56, kCell = 14;
  constexpr float top = 14, bottom = 42;
  Picture p;
  p.name = "spr_stageuparrivo";
  for (float strength : {0.8f, 1.f}) {
    Layer layer(kW, kH);
    paint(layer, [&](float x, float y) {
      const float rail = std::min(std::abs(y - top), std::abs(y - bottom)) - 1.5f;
      const float glow_a = 0.55f * glow(rail, 5.f) * strength;
      if (y >= top + 1.5f && y < bottom - 1.5f) {
        const bool white = (int(x / kCell) + int((y - top) / kCell)) % 2 == 0;
        return white ? fade(mix(kPureWhite, kGold, 0.12f), 0.8f + 0.2f * strength)
                     : over(fade(rgb255(8, 8, 26), 0.85f), fade(kGold, glow_a));
      }
      const Rgba c = mix(kGold, kPureWhite, coverage(rail));
      return fade(c, std::min(1.f, coverage(rail) + glow_a));
    });
    add_frame(p.frames, layer.image());
  }
  p.mask_full();
  return p;
}

// The score gate is never shown; a faint dashed line makes it readable on a picture sheet.
Image gate_band() {
  Layer layer(720, 30);
  paint(layer, [](float x, float y) {
    const float on = std::fmod(x, 20.f) < 12.f ? 1.f : 0.f;
    return fade(kPureWhite, 0.25f * on * coverage(std::abs(y - 15) - 1.f));
  });
  return layer.image();
}

// --- Small pieces -------------------------------------------------------------------------------

// A coin's shard: a gold splinter.
Image coin_shard() {
  const Shape body = rounded_polygon({{4, 6}, {20, 3}, {13, 21}}, 1.5f);
  const Theme gold{rgb255(120, 70, 0), rgb255(255, 190, 40), rgb255(255, 240, 170), kGold};
  return Solid(24, 24, body, Finish{}).shade(gold);
}

// The spark that rises from an obstacle's tip: a white-hot point with a soft pale glow.
Image ember() {
  Layer layer(10, 10);
  paint(layer, [](float x, float y) {
    const float r = fmath::hypot(x - 5, y - 5);
    const float a = std::min(1.f, coverage(r - 1.4f, 1.2f) + 0.55f * fmath::exp(-r * r / 5.f));
    return fade(mix(kPureWhite, rgb255(255, 200, 240), smoothstep(1, 4, r)), a);
  });
  return layer.image();
}

}  // namespace

void add_obstacle_pictures(PictureBank& bank) {
  // The slowest group of all: its big pieces are made side by side.
  add_side_by_side(bank, {[](PictureBank& b) {
                            // Body 280 x 160 from 170 left of the origin to the tip 110 right of
                            // it, at mid-height 110 above it: the glow's place.
                            add_block_pair(b, "spr_collision_1", "spr_collision_2",
                                           {280 + 2 * kSolidMargin, 202, 30, 30, 182});
                          },
                          [](PictureBank& b) {
                            // Body 480 x 204 from 265 left of the origin to the tip 215 right of
                            // it, 138 above it.
                            add_block_pair(b, "spr_collision_1big", "spr_collision_2big",
                                           {480 + 2 * kSolidMargin, 252, 36, 40, 277});
                          },
                          [](PictureBank& b) { b.add(spinning_bar()); },
                          [](PictureBank& b) { b.add(spinning_square()); },
                          [](PictureBank& b) {
                            b.add(door("spr_d_left", 240, true));
                            b.add(door("spr_d_right", 190, false));
                          },
                          add_eye_blocks,
                          [](PictureBank& b) {
                            b.add(single_frame("spr_point", gate_band(), 0, 0));
                            b.add(stage_band());
                            b.add(finish_band());
                            b.add(single_frame("spr_particle1", coin_shard(), 12, 12));
                            b.add(single_frame("spr_playerparticle1", ember(), 5, 5));
                          }});
}

}  // namespace pel::art
