// The neon look of the screens the services put over the game: dark glass panels with a
// glowing rim, pills, a close button and plain coloured text.
#pragma once

#include <string_view>

#include "runtime/canvas.h"

namespace pel {

// Keeps the canvas's drawing state and puts it back on leaving, so a screen drawn over the
// game leaves the following draws as it found them.
class KeepCanvasState {
 public:
  explicit KeepCanvasState(Canvas& c)
      : c_(c),
        blend_(c.blend()),
        color_(c.color()),
        alpha_(c.alpha()),
        font_(c.font()),
        halign_(c.halign()),
        valign_(c.valign()) {}
  ~KeepCanvasState() {
    c_.set_blend(blend_);
    c_.set_color(color_);
    c_.set_alpha(alpha_);
    c_.set_font(font_);
    c_.set_halign(halign_);
    c_.set_valign(valign_);
  }
  KeepCanvasState(const KeepCanvasState&) = delete;
  KeepCanvasState& operator=(const KeepCanvasState&) = delete;

 private:
  Canvas& c_;
  BlendMode blend_;
  Color color_;
  float alpha_;
  FontId font_;
  HAlign halign_;
  VAlign valign_;
};

// The screen's colours: the night blue of the game, its cyan and warm accents, gold.
constexpr Color kPanelTop{16, 22, 54};
constexpr Color kPanelBottom{8, 10, 28};
constexpr Color kCyan{60, 200, 255};
constexpr Color kPink{255, 70, 140};
constexpr Color kGold{255, 200, 70};
constexpr Color kMuted{150, 165, 210};

// The whole screen darkened, so a panel stands out from the game behind it.
void dim_screen(Canvas& c, double alpha);
// A rounded box filled from `top` to `bottom` colour.
void fill_round_box(Canvas& c, Box box, double radius, Color top, Color bottom, double alpha);
// A soft additive halo `width` wide around a rounded box, fading outwards.
void glow_round_box(Canvas& c, Box box, double radius, double width, Color color, double alpha);
// A glass panel: gradient fill, a bright rim and a wide halo in the accent colour.
void neon_panel(Canvas& c, Box box, double radius, Color accent, double alpha = 1);
// A round close button with an X, at (x, y).
void close_button(Canvas& c, double x, double y, double radius, Color accent, double alpha = 1);
// A ring that fills clockwise from the top as `fraction` goes from 0 to 1.
void progress_ring(Canvas& c, double x, double y, double radius, double fraction, Color color,
                   double alpha);
// One line of text in a colour, with its top at y.
void label(Canvas& c, double x, double y, std::string_view text, double scale, Color color,
           HAlign align, FontId font = FontId::kTitleSmall, double alpha = 1);

}  // namespace pel
