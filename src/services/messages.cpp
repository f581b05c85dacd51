/*
 * Puts a message on screen as a modal box or as a short-lived toast, with show_message choosing
 * which. The box is closed through its modal base, while the toast counts its own steps and
 * destroys itself. Both work out their opacity from a frame count at each draw.
 */
#include "services/messages.h"

#include <algorithm>

#include "effects/screen_text.h"
#include "services/panel.h"

namespace pel {

namespace {

constexpr Box kBox{110, 520, 610, 800};
constexpr int kToastFrames = 150;  // on screen for two and a half seconds
constexpr int kToastFadeFrames = 40;
constexpr Box kToast{150, 1060, 570, 1140};

}  // namespace

void MessageBox::on_draw_gui() {
  Canvas& c = rt().canvas();
  KeepCanvasState keep(c);
  // Fades in over a few frames, so it does not slam onto the game.
  const double in = std::min(1.0, (shown_frames() + 1) / 8.0);
  dim_screen(c, 0.6 * in);
  neon_panel(c, kBox, 28, kPink, in);
  draw_glow_text(c, 360, kBox.top + 60, text, 0.75, HAlign::kCenter);
  const Box ok{280, kBox.bottom - 100, 440, kBox.bottom - 40};
  neon_panel(c, ok, 30, kCyan, in);
  label(c, 360, ok.top + 14, "OK", 0.9, kWhite, HAlign::kCenter, FontId::kTitleSmall, in);
}

void MessageToast::on_create() {
  persistent = true;
  // Just behind the modal screens at -100000, so a box covers a toast.
  depth = -99000;
}

void MessageToast::on_step() {
  if (++age_ >= kToastFrames) rt().destroy(*this);
}

void MessageToast::on_draw_gui() {
  Canvas& c = rt().canvas();
  KeepCanvasState keep(c);
  const double in = std::min(1.0, (age_ + 1) / 6.0);
  // Full until age 110, then falling over the last 40 frames: at age 130 it is 20 / 40 = 0.5.
  const double out = std::clamp(double(kToastFrames - age_) / kToastFadeFrames, 0.0, 1.0);
  const double a = std::min(in, out);
  neon_panel(c, kToast, 40, kPink, a);
  label(c, 360, kToast.top + 22, text, 0.95, kWhite, HAlign::kCenter, FontId::kTitleSmall, a);
}

void show_message(Runtime& rt, const std::string& text, bool blocking) {
  if (blocking) {
    if (auto* box = rt.create_as<MessageBox>("message_box", 0, 0)) box->text = text;
    return;
  }
  // Old toasts go before the new one is made, since it has the same name and would be destroyed
  // with them.
  rt.each("message_toast", [&](Instance& old) { rt.destroy(old); });
  if (auto* toast = rt.create_as<MessageToast>("message_toast", 0, 0)) toast->text = text;
}

}  // namespace pel
