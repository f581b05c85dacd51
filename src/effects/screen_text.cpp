/*
 * Draws text as a blurred blue halo with a crisp white copy on top. The halo is 48 faint copies in
 * four rings, added together, so it must be drawn before the white text that covers its centre.
 */
#include "effects/screen_text.h"

#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr Color kGlow{70, 150, 255};
// Rings of faint additive copies, close and brighter to wide and dim, blur the halo out.
constexpr int kRingCopies = 12;
struct Ring {
  double radius;  // in units at scale 1
  float alpha;
};
constexpr Ring kRings[] = {{3, 0.09f}, {6, 0.06f}, {10, 0.04f}, {15, 0.025f}};
}  // namespace

void draw_glow_text(Canvas& canvas, double x, double y, std::string_view text, double scale,
                    HAlign align, FontId font) {
  const BlendMode was = canvas.blend();
  canvas.set_font(font);
  canvas.set_halign(align);
  canvas.set_valign(VAlign::kTop);
  canvas.set_blend(BlendMode::kAdditive);
  canvas.set_color(kGlow);
  for (const Ring& ring : kRings) {
    canvas.set_alpha(ring.alpha);
    // The extra unit keeps the copies spread even at tiny scales; at scale 1 the rings lie 4, 7,
    // 11 and 16 units out.
    double r = ring.radius * scale + 1;
    for (int i = 0; i < kRingCopies; ++i) {
      double a = 2 * kPi * i / kRingCopies;
      canvas.text_transformed(x + r * fmath::cos(a), y + r * fmath::sin(a), text, scale, scale);
    }
  }
  // Normal blending lets the white replace the glow instead of adding to it.
  canvas.set_blend(BlendMode::kNormal);
  canvas.set_color(kWhite);
  canvas.set_alpha(1);
  canvas.text_transformed(x, y, text, scale, scale);
  canvas.set_blend(was);
  canvas.set_font(FontId::kTitle);
  canvas.set_halign(HAlign::kLeft);
}

}  // namespace pel
