/*
 * Scales by the tighter of the two directions and centres what comes out, with every size kept at
 * one pixel or more, so window_to_logical can divide by a fitted box.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace pel {

Letterbox fit_letterbox(int window_w, int window_h, int surface_w, int surface_h) {
  // A minimised window reports 0x0; keep one pixel so nothing divides by zero.
  window_w = std::max(window_w, 1);
  window_h = std::max(window_h, 1);
  surface_w = std::max(surface_w, 1);
  surface_h = std::max(surface_h, 1);
  // A 1000x1000 window with a 720x1280 surface: min(1.39, 0.78) gives a 563x1000 box at x = 218.
  double scale = std::min(double(window_w) / surface_w, double(window_h) / surface_h);
  Letterbox box;
  box.w = std::clamp(int(std::lround(surface_w * scale)), 1, window_w);
  box.h = std::clamp(int(std::lround(surface_h * scale)), 1, window_h);
  box.x = (window_w - box.w) / 2;
  box.y = (window_h - box.h) / 2;
  return box;
}

Vec2 window_to_logical(const Letterbox& box, double window_x, double window_y) {
  return {(window_x - box.x) * kScreenW / box.w, (window_y - box.y) * kScreenH / box.h};
}

WindowSize fit_window_size(int usable_w, int usable_h) {
  double scale = std::min(usable_w * 0.9 / kScreenW, usable_h * 0.9 / kScreenH);
  // With no usable area this still gives 72x128.
  scale = std::max(scale, 0.1);
  return {std::max(1, int(kScreenW * scale)), std::max(1, int(kScreenH * scale))};
}

}  // namespace pel
