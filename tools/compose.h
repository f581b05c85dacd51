// Drawing the game's pictures into an image on the CPU, the way the game draws them, for the
// tools that write pictures to files (the picture sheet, the icon).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "runtime/picture.h"

namespace pel::compose {

inline constexpr uint8_t kBack[3] = {6, 8, 20};

// Pictures the game draws with additive blending.
inline bool additive(std::string_view name) {
  for (std::string_view p : {"spr_player_left", "spr_player_right", "trail_", "spark_", "pt_"})
    if (name.substr(0, p.size()) == p) return true;
  return false;
}

struct Tint {
  float r = 1, g = 1, b = 1;
};

// Bilinear sample of a straight-alpha frame, returned premultiplied (0..1).
inline void sample(const pel::Image& img, float u, float v, float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  const float x = u - 0.5f, y = v - 0.5f;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int sx = x0 + i, sy = y0 + j;
      if (sx < 0 || sy < 0 || sx >= img.w || sy >= img.h) continue;
      const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const uint8_t* p = img.at(sx, sy);
      const float a = float(p[3]) / 255.f;
      for (int c = 0; c < 3; ++c) out[c] += w * float(p[c]) / 255.f * a;
      out[3] += w * a;
    }
}

inline void put(pel::Image& dst, int x, int y, const float pm[4], bool add) {
  if (x < 0 || y < 0 || x >= dst.w || y >= dst.h) return;
  uint8_t* d = dst.at(x, y);
  for (int c = 0; c < 3; ++c) {
    const float base = float(d[c]) / 255.f;
    const float v = add ? base + pm[c] : pm[c] + base * (1 - pm[3]);
    d[c] = uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  }
}

// Draws a frame the way the game does: origin at (x, y), scaled, turned, tinted, faded.
inline void draw(pel::Image& dst, const pel::Picture& pic, int frame, float x, float y,
                 float scale = 1, float angle_deg = 0, float alpha = 1, Tint tint = {},
                 bool nearest = false) {
  const pel::Image& img = pic.frames[size_t(frame)];
  const bool add = additive(pic.name);
  const float ca = std::cos(angle_deg * 3.14159265f / 180),
              sa = std::sin(angle_deg * 3.14159265f / 180);
  const float reach = (std::hypot(float(img.w), float(img.h)) + 2) * scale;
  for (int py = int(y - reach); py <= int(y + reach); ++py)
    for (int px = int(x - reach); px <= int(x + reach); ++px) {
      const float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
      // Screen y is down, so a positive angle turns counter-clockwise on screen.
      const float u = (dx * ca - dy * sa) / scale + pic.xorigin;
      const float v = (dx * sa + dy * ca) / scale + pic.yorigin;
      if (u < 0 || v < 0 || u >= float(img.w) || v >= float(img.h)) continue;
      float pm[4];
      if (nearest) {
        const uint8_t* p = img.at(int(u), int(v));
        const float a = float(p[3]) / 255.f;
        for (int c = 0; c < 3; ++c) pm[c] = float(p[c]) / 255.f * a;
        pm[3] = a;
      } else {
        sample(img, u, v, pm);
      }
      const float t[3] = {tint.r, tint.g, tint.b};
      for (int c = 0; c < 3; ++c) pm[c] *= t[c] * alpha;
      pm[3] *= alpha;
      put(dst, px, py, pm, add);
    }
}

// A white-to-black shaded disc, added like the game's glow under each square.
inline void glow_disc(pel::Image& dst, float x, float y, float r) {
  for (int py = int(y - r); py <= int(y + r); ++py)
    for (int px = int(x - r); px <= int(x + r); ++px) {
      const float d = std::hypot(float(px) + 0.5f - x, float(py) + 0.5f - y) / r;
      if (d >= 1) continue;
      const float pm[4] = {1 - d, 1 - d, 1 - d, 1};
      put(dst, px, py, pm, true);
    }
}

// The trail strip: u = 0, v across the square's height, alpha rising towards the newest end.
inline void trail(pel::Image& dst, const pel::Picture& tex, float x_old, float x_new, float top) {
  const float lo = std::min(x_old, x_new), hi = std::max(x_old, x_new);
  for (int px = int(lo); px < int(hi); ++px) {
    const float age = (float(px) + 0.5f - x_old) / (x_new - x_old);
    const float alpha = std::clamp(age, 0.f, 1.f) * 0.9f;
    for (int py = int(top); py < int(top + 78); ++py) {
      float pm[4];
      sample(tex.frames[0], 0.5f, (float(py) + 0.5f - top) / 78.f * float(tex.height()), pm);
      for (float& c : pm) c *= alpha;
      put(dst, px, py, pm, true);
    }
  }
}

inline const pel::Picture& pic(const pel::PictureBank& bank, std::string_view name) {
  return *bank.get(bank.require(name));
}

}  // namespace pel::compose
