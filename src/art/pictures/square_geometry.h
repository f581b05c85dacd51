// The geometry every pair square shares, players and power form alike, so a square can turn
// into another kind in place: a 77 by 78 body inside a halo margin, origin at the body's top
// centre.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "art/pictures/paint.h"
#include "runtime/picture.h"

namespace pel::art {

constexpr int kSquareW = 77;
constexpr int kSquareH = 78;
// Room around the square for its halo.
constexpr int kMargin = 28;
constexpr int kPictureW = kSquareW + 2 * kMargin;
constexpr int kPictureH = kSquareH + 2 * kMargin;
constexpr float kCorner = 12;
constexpr Rect kSquare{kMargin, kMargin, kMargin + kSquareW, kMargin + kSquareH};
constexpr float kCentreX = kMargin + kSquareW * 0.5f;
constexpr float kCentreY = kMargin + kSquareH * 0.5f;

// A square's picture: its frames, the origin at the body's top centre, the body as its mask.
inline Picture square_picture(std::string name, std::vector<Image> frames) {
  Picture p;
  p.name = std::move(name);
  p.frames = std::move(frames);
  p.xorigin = kCentreX;
  p.yorigin = kMargin;
  p.mask_left = kMargin;
  p.mask_top = kMargin;
  p.mask_right = kMargin + kSquareW;
  p.mask_bottom = kMargin + kSquareH;
  return p;
}

}  // namespace pel::art
