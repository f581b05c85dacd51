// The look of every text over play and on the result screens: white fnt_title with a soft
// neon glow behind it.
#pragma once

#include <string_view>

#include "runtime/canvas.h"

namespace pel {

// Draws `text` ('#' breaks lines) with its top at y, aligned on x, at `scale` times the font's
// size. Leaves the canvas white, opaque, in fnt_title, top-left aligned and in the blend mode
// it found.
void draw_glow_text(Canvas& canvas, double x, double y, std::string_view text, double scale,
                    HAlign align, FontId font = FontId::kTitle);

}  // namespace pel
