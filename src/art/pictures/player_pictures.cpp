// The pair: the left square is cool (cyan to a white core), the right one warm (red to pink).
#include <algorithm>
#include <cmath>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/square_geometry.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

struct Palette {
  Rgba halo;  // the wide glow
  Rgba body;  // the tinted glass
  Rgba rim;   // the neon edge
  Rgba core;  // the hot centre
};

constexpr Palette kCool{rgb255(0, 190, 255), rgb255(0, 200, 255), rgb255(110, 240, 255),
                        rgb255(230, 255, 255)};
constexpr Palette kWarm{rgb255(255, 30, 45), rgb255(255, 22, 28), rgb255(255, 105, 105),
                        rgb255(255, 180, 195)};

// The glowing square itself, drawn additively by the game.
Image square_glow(const Palette& pal) {
  Layer layer(kPictureW, kPictureH);
  const Shape body = round_rect(kSquare, kCorner);
  halo(layer, body, fade(pal.halo, 0.30f), 10.f);
  halo(layer, body, fade(pal.halo, 0.45f), 3.5f);
  // Tinted glass, lit from its edges and a little more at the top.
  fill(
      layer, body,
      [&](float x, float y) {
        const float depth = std::max(0.f, -body(x, y));
        const float edge_light = fmath::exp(-depth / 6.f);
        const float top_light = 1.2f - 0.45f * (y - kSquare.top) / kSquareH;
        return fade(pal.body, (0.62f + 0.3f * edge_light) * top_light);
      },
      Blend::kAdd);
  // A soft hot core shaped like the square.
  const Shape core =
      round_rect({kSquare.left + 25, kSquare.top + 25, kSquare.right - 25, kSquare.bottom - 25}, 8);
  paint(
      layer,
      [&](float x, float y) {
        return fade(pal.core, 0.5f * glow(core(x, y), 8.f) * coverage(body(x, y)));
      },
      Blend::kAdd);
  rim(layer, body, 3.5f, solid(pal.rim), Blend::kAdd);
  rim(layer, body, 1.5f, solid(fade(pal.core, 0.7f)), Blend::kAdd);
  return layer.image();
}

// Drawn normally over the glowing square: a crisp rim, a glassy top highlight, a small mark.
// `calm` is the home-screen finish: softer rim, a wider and fainter highlight, a fainter mark.
Image square_overlay(const Palette& pal, bool calm) {
  Layer layer(kPictureW, kPictureH);
  const Shape body = round_rect(kSquare, kCorner);
  const Rgba edge = mix(pal.rim, kPureWhite, 0.55f);
  if (calm) {
    fill(
        layer, [&](float x, float y) { return std::abs(body(x, y) + 1.2f) - 1.2f; },
        solid(fade(edge, 0.45f)), Blend::kOver, 1.6f);
  } else {
    rim(layer, body, 1.5f, solid(fade(edge, 0.92f)));
  }
  // Glass: the top of the square, inset from the rim, down to a gently curved lower edge.
  const float depth = calm ? 36.f : 28.f;
  const float inset = calm ? 5.f : 4.f;
  const Shape glass_area = round_rect(
      {kSquare.left + inset, kSquare.top + inset, kSquare.right - inset, kSquare.bottom - inset},
      kCorner - inset);
  fill(
      layer,
      [&](float x, float y) {
        const float u = (x - kCentreX) / (kSquareW * 0.5f);
        return std::max(glass_area(x, y), y - (kSquare.top + depth - 7.f * u * u));
      },
      [&](float, float y) {
        const float t = std::clamp((y - kSquare.top - inset) / depth, 0.f, 1.f);
        return fade(kPureWhite, calm ? 0.2f * (1.f - t) : 0.34f - 0.22f * t);
      },
      Blend::kOver, calm ? 5.f : 1.5f);
  // A bright glint line along the top edge.
  if (!calm) {
    fill(layer,
         round_rect({kSquare.left + 16, kSquare.top + 2.5f, kSquare.right - 16, kSquare.top + 4.5f},
                    1),
         solid(fade(kPureWhite, 0.85f)));
  }
  // The mark: a small diamond ring below the centre.
  const float my = kCentreY + 6;
  const Shape diamond = [&](float x, float y) {
    return (std::abs(x - kCentreX) + std::abs(y - my)) * 0.7071f - 6.f;
  };
  rim(layer, diamond, 1.6f, solid(fade(edge, calm ? 0.35f : 0.75f)));
  fill(
      layer, [&](float x, float y) { return diamond(x, y) + 3.f; },
      solid(fade(pal.core, calm ? 0.25f : 0.6f)));
  return layer.image();
}

// The trail ribbon: only a vertical profile matters, so every column is the same. It is the
// square's own colour through and through, its middle a little brighter (the rim's tint, not
// white: drawn additively over the bolt and itself, a white core reads as a white bar).
Image trail(const Palette& pal) {
  constexpr int kW = 4, kH = 64;
  Layer layer(kW, kH);
  paint(layer, [&](float, float y) {
    const float v = y / kH;
    const float body = fmath::pow(fmath::sin(3.14159265f * v), 1.6f);
    const float core = fmath::exp(-fmath::pow((v - 0.5f) / 0.16f, 2.f));
    Rgba c = mix(pal.halo, pal.rim, core * 0.6f);
    c.a = 0.75f * body + 0.25f * core;
    return c;
  });
  return layer.image();
}

}  // namespace

Image spark_streak(Rgba fringe_colour, float fringe_weight) {
  constexpr int kW = 28, kH = 6;
  Layer layer(kW, kH);
  paint(
      layer,
      [&](float x, float y) {
        const float t = x / kW;
        const float dy = std::abs(y - kH * 0.5f);
        const float thick = 0.35f + 1.0f * t;
        const float length = smoothstep(0.f, 0.85f, t) * (1.f - smoothstep(0.9f, 1.f, t));
        const float fringe = fmath::exp(-fmath::pow(dy / (thick + 0.9f), 2.f)) * length;
        const float core = fmath::exp(-fmath::pow(dy / (thick * 0.55f), 2.f)) * length;
        Rgba c = mix(fringe_colour, kPureWhite, std::min(core * 1.2f, 1.f));
        c.a = std::clamp(fringe_weight * fringe + 0.6f * core, 0.f, 1.f);
        return c;
      },
      Blend::kAdd);
  return layer.image();
}

Image falling_piece(Rgba halo_colour, float halo_alpha, float halo_width, Rgba core, Rgba rim) {
  constexpr int kSize = 10;
  Layer layer(kSize, kSize);
  const Shape sq = round_rect({2.5f, 2.5f, 7.5f, 7.5f}, 1.2f);
  halo(layer, sq, fade(halo_colour, halo_alpha), halo_width, Blend::kOver);
  fill(layer, sq, radial_gradient(5, 5, 3.5f, core, rim), Blend::kOver, 1.2f);
  return layer.image();
}

namespace {

// The picture names of one square and everything that goes with it.
struct SideNames {
  const char* square;
  const char* top_play;
  const char* top_home;
  const char* trail;
  const char* spark;
  const char* piece;
};

void add_side(PictureBank& bank, const Palette& pal, const SideNames& names) {
  bank.add(square_picture(names.square, {square_glow(pal)}));
  bank.add(square_picture(names.top_play, {square_overlay(pal, false)}));
  bank.add(square_picture(names.top_home, {square_overlay(pal, true)}));
  bank.add(single_frame(names.trail, trail(pal), 0, 0));
  bank.add(single_frame(names.spark, spark_streak(pal.halo, 0.65f), 14, 3));
  bank.add(single_frame(names.piece,
                        falling_piece(pal.halo, 0.45f, 1.4f, mix(pal.core, pal.rim, 0.3f), pal.rim),
                        5, 5));
}

}  // namespace

void add_player_pictures(PictureBank& bank) {
  add_side(bank, kCool,
           {"spr_player_left", "playerLtop1", "playerLtop", "trail_left", "spark_left",
            "spr_playerparticle"});
  add_side(bank, kWarm,
           {"spr_player_right", "playerRtop1", "playerRtop", "trail_right", "spark_right",
            "spr_playerparticlered"});
}

}  // namespace pel::art
