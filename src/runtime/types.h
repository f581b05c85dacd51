// Small value types shared by every part of the runtime.
#pragma once

#include <cstdint>

namespace pel {

struct Color {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
};

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};

struct Vec2 {
  double x = 0;
  double y = 0;
};

// Axis-aligned box, edges inclusive of left/top and exclusive of right/bottom.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

enum class BlendMode { kNormal, kAdditive, kSubtract };

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };

// Fonts the game draws text in; the backend maps them to real faces.
enum class FontId { kTitle, kTitleSmall };

// The logical screen every room and the GUI are laid out for.
constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;

}  // namespace pel
