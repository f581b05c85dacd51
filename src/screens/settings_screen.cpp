/*
 * Draws the settings overlay and turns keys and taps into changes of the player's settings. Both
 * kinds of input end in change() or set_volume(), which write the new value into the shared
 * PlayerSettings, play the button sound and save it under the row's key. Drawing reads those
 * settings again each time, so a change shows without any copy to refresh; the class itself holds
 * only the focused row. Drawing and tap tests share row_middle() and the layout constants, which
 * keeps pictures and touch areas together.
 */
#include "screens/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/screen_text.h"
#include "game/player_settings.h"
#include "runtime/fmath.h"
#include "services/panel.h"

namespace pel {

namespace {

constexpr Box kPanel{44, 236, 676, 1090};
// Row middles fall at 420, 524, 628, 732 and 836, and Done's at 956 with its extra 16.
constexpr double kFirstRow = 420, kRowStep = 104;
constexpr double kLabelX = 92;
constexpr double kButtonRadius = 26, kSwitchW = 112, kSwitchH = 50;
constexpr double kCloseX = kPanel.right - 48, kCloseY = kPanel.top + 48, kCloseRadius = 26;
constexpr Box kDoneBox{230, 0, 490, 0};  // top and bottom from the row's middle
constexpr double kDoneHalfH = 40;
constexpr int kVolumeStep = 10;
constexpr Color kViolet{175, 110, 255};
constexpr Color kDim{60, 70, 110};

// Indexed by SettingsScreen::Row, so the order must follow that enum. Done has no entry here or in
// kKeys, and neither may be read for it.
const char* const kLabels[] = {"Music", "Effects", "Reduced flashing", "Reduced shake",
                               "Fullscreen"};
const char* const kKeys[] = {"music_volume", "effects_volume", "reduced_flashing", "reduced_shake",
                             "fullscreen"};

bool is_volume(int row) {
  return row == SettingsScreen::kMusic || row == SettingsScreen::kEffects;
}

// Any row but kMusic yields the effects volume, so callers check is_volume() first.
int& volume_of(PlayerSettings& p, int row) {
  return row == SettingsScreen::kMusic ? p.music_volume : p.effects_volume;
}

// Every row not named here falls through to fullscreen, Done and the volumes included, so callers
// must rule those out before asking.
bool& switch_of(PlayerSettings& p, int row) {
  return row == SettingsScreen::kFlashing ? p.reduced_flashing
         : row == SettingsScreen::kShake  ? p.reduced_shake
                                          : p.fullscreen;
}

// A round - or + button.
void step_button(Canvas& c, double x, double y, bool plus, bool lit) {
  const Box round{x - kButtonRadius, y - kButtonRadius, x + kButtonRadius, y + kButtonRadius};
  const Color accent = lit ? kCyan : kDim;
  c.set_blend(BlendMode::kNormal);
  fill_round_box(c, round, kButtonRadius, kPanelTop, kPanelBottom, 1);
  glow_round_box(c, round, kButtonRadius, 14, accent, 0.35);
  glow_round_box(c, {round.left + 2, round.top + 2, round.right - 2, round.bottom - 2},
                 kButtonRadius - 2, 3, accent, 0.9);
  c.set_blend(BlendMode::kAdditive);
  // Two passes per stroke: a wide faint one in the accent colour, then a thin white core over it.
  for (double w : {8.0, 3.5}) {
    c.set_color(w > 5 ? accent : kWhite);
    c.set_alpha(float(w > 5 ? 0.35 : (lit ? 1.0 : 0.45)));
    c.line(x - 10, y, x + 10, y, w);
    if (plus) c.line(x, y - 10, x, y + 10, w);
  }
  c.set_blend(BlendMode::kNormal);
}

// Ten segments, lit up to the value.
void volume_bar(Canvas& c, double y, int value) {
  constexpr int kSegments = 10;
  constexpr double gap = 4;
  // The pitch from one segment to the next, gap included: (590 - 390 + 4) / 10 = 20.4. Adding one
  // gap to the width makes the tenth segment end exactly at kBarRight.
  const double w = (SettingsScreen::kBarRight - SettingsScreen::kBarLeft + gap) / kSegments;
  for (int i = 0; i < kSegments; ++i) {
    const double left = SettingsScreen::kBarLeft + i * w;
    const Box seg{left, y - 14, left + w - gap, y + 14};
    // A segment lights only once its whole ten is reached, so a value of 35 lights three.
    const bool on = (i + 1) * kVolumeStep <= value;
    // Warmer towards the loud end.
    const Color col = i < 7 ? kCyan : i < 9 ? kViolet : kPink;
    if (on) {
      glow_round_box(c, seg, 4, 8, col, 0.3);
      fill_round_box(c, seg, 4, col, {uint8_t(col.r / 2), uint8_t(col.g / 2), uint8_t(col.b / 2)},
                     0.95);
    } else {
      fill_round_box(c, seg, 4, {24, 30, 62}, {16, 20, 44}, 0.9);
    }
  }
}

// A pill switch: lit with its knob right when on, dark with its knob left when off.
void switch_pill(Canvas& c, double y, bool on) {
  const double x = SettingsScreen::kSwitchX;
  const Box pill{x - kSwitchW / 2, y - kSwitchH / 2, x + kSwitchW / 2, y + kSwitchH / 2};
  const double r = kSwitchH / 2;
  if (on) {
    fill_round_box(c, pill, r, {30, 120, 170}, {14, 60, 100}, 0.95);
    glow_round_box(c, pill, r, 16, kCyan, 0.35);
  } else {
    fill_round_box(c, pill, r, {22, 26, 56}, {12, 14, 34}, 0.95);
    glow_round_box(c, pill, r, 3, kDim, 0.9);
  }
  // The knob's centre sits one pill radius in from the end, concentric with the rounded cap; the
  // knob itself is 6 smaller all round.
  const double kx = on ? pill.right - r : pill.left + r;
  const Box knob{kx - r + 6, y - r + 6, kx + r - 6, y + r - 6};
  fill_round_box(c, knob, r - 6, on ? kWhite : Color{120, 130, 170},
                 on ? Color{190, 235, 255} : Color{80, 90, 130}, 1);
  if (on) glow_round_box(c, knob, r - 6, 10, kWhite, 0.3);
  label(c, on ? pill.left + 30 : pill.right - 30, y - 13, on ? "ON" : "OFF", 0.55,
        on ? kWhite : kMuted, HAlign::kCenter);
}

}  // namespace

double SettingsScreen::row_middle(int row) {
  return kFirstRow + kRowStep * row + (row == kDone ? 16 : 0);
}

// Does nothing when the clamped value equals the current one, so pressing on at 0 or 100 neither
// clicks nor writes the file. The volumes are applied before the button sound is started.
void SettingsScreen::set_volume(int row, int value) {
  int& v = volume_of(game().service_settings.player, row);
  value = std::clamp(value, 0, 100);
  if (value == v) return;
  v = value;
  apply_player_volumes(game());
  rt().sounds().play("button", 1, false);
  save_player_settings(game(), kKeys[row]);
}

void SettingsScreen::change(int row, int steps) {
  PlayerSettings& p = game().service_settings.player;
  if (is_volume(row)) {
    set_volume(row, volume_of(p, row) + steps * kVolumeStep);
    return;
  }
  // Without this return, switch_of() would hand back the fullscreen flag for Done and flip it.
  if (row == kDone) return;
  bool& on = switch_of(p, row);
  on = !on;
  // Fullscreen is the one switch the device has to be told about; for the two others only the
  // stored flag changes here.
  if (row == kFullscreen) game().device->set_fullscreen(on);
  rt().sounds().play("button", 1, false);
  save_player_settings(game(), kKeys[row]);
}

void SettingsScreen::on_key_pressed(Key key) {
  switch (key) {
    case Key::kUp:
      // Adding kRows - 1 steps back without a negative remainder: from row 0, (0 + 6 - 1) % 6 = 5,
      // which is Done.
      focus_ = (focus_ + kRows - 1) % kRows;
      break;
    case Key::kDown:
      focus_ = (focus_ + 1) % kRows;
      break;
    // change() can only flip a switch, so it is called just when the state differs from the one
    // the key asks for; a repeated Right leaves a switch on.
    case Key::kLeft:
    case Key::kRight:
      // Left and right on a switch set it off and on.
      if (is_volume(focus_))
        change(focus_, key == Key::kRight ? 1 : -1);
      else if (focus_ != kDone &&
               switch_of(game().service_settings.player, focus_) != (key == Key::kRight))
        change(focus_, 1);
      break;
    // Enter has no effect on a volume row.
    case Key::kEnter:
      if (focus_ == kDone)
        close();
      else if (!is_volume(focus_))
        change(focus_, 1);
      break;
    case Key::kEscape:
    case Key::kBackspace:
      close();
      break;
    default:
      break;
  }
}

void SettingsScreen::on_screen_tap(double x, double y) {
  // The touch area reaches 8 beyond the drawn circle. It ends at y 318, above the first row's
  // band, which starts at 368.
  if (fmath::hypot(x - kCloseX, y - kCloseY) <= kCloseRadius + 8) {
    close();
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    const double mid = row_middle(row);
    // Each row takes taps up to 52 above and below its middle. Neighbouring bands touch, and on
    // the shared edge the upper row wins; between fullscreen (to 888) and Done (from 904) a tap
    // hits nothing.
    if (std::abs(y - mid) > kRowStep / 2) continue;
    if (row == kDone) {
      if (x >= kDoneBox.left && x <= kDoneBox.right && std::abs(y - mid) <= kDoneHalfH) close();
      return;
    }
    // Any tap in a setting's band moves the focus there, even one that changes no value.
    focus_ = row;
    // A switch flips wherever in its band the tap lands, as x is not tested.
    if (!is_volume(row)) {
      change(row, 1);
    } else if (std::abs(x - kMinusX) <= kButtonRadius + 10) {
      change(row, -1);
    } else if (std::abs(x - kPlusX) <= kButtonRadius + 10) {
      change(row, 1);
    } else if (x >= kBarLeft && x <= kBarRight) {
      // A tap on the bar sets the volume to that segment.
      const double t = (x - kBarLeft) / (kBarRight - kBarLeft);
      // Rounds up to the segment's end: x = 450 gives t = 0.3 and 30, x = 455 gives 3.25, so 40.
      // The tiny subtraction keeps a rounding error at an exact boundary from reaching the next
      // segment. The very left edge gives 0.
      set_volume(row, int(std::ceil(t * 10 - 1e-9)) * kVolumeStep);
    }
    return;
  }
}

void SettingsScreen::draw_row(Canvas& c, int row) const {
  const double mid = row_middle(row);
  PlayerSettings& p = game().service_settings.player;
  // The focus ring goes down first so that the row's own content lies over it. For Done its fill
  // has alpha 0, leaving just the gold outline.
  if (row == focus_) {
    const Box ring = row == kDone ? Box{kDoneBox.left - 10, mid - kDoneHalfH - 10,
                                        kDoneBox.right + 10, mid + kDoneHalfH + 10}
                                  : Box{kPanel.left + 22, mid - 46, kPanel.right - 22, mid + 46};
    fill_round_box(c, ring, 22, {30, 36, 84}, {20, 24, 60}, row == kDone ? 0 : 0.6);
    glow_round_box(c, ring, 22, 14, kGold, 0.3);
    glow_round_box(c, {ring.left + 2, ring.top + 2, ring.right - 2, ring.bottom - 2}, 20, 3, kGold,
                   0.9);
  }
  if (row == kDone) {
    const Box done{kDoneBox.left, mid - kDoneHalfH, kDoneBox.right, mid + kDoneHalfH};
    fill_round_box(c, done, kDoneHalfH, {40, 150, 200}, {16, 70, 120}, 0.95);
    glow_round_box(c, done, kDoneHalfH, 20, kCyan, 0.35);
    glow_round_box(c, {done.left + 2, done.top + 2, done.right - 2, done.bottom - 2},
                   kDoneHalfH - 2, 3, kWhite, 0.7);
    label(c, 360, mid - 22, "DONE", 0.8, kWhite, HAlign::kCenter);
    return;
  }
  if (is_volume(row)) {
    const int v = volume_of(p, row);
    label(c, kLabelX, mid - 34, kLabels[row], 0.78, kWhite, HAlign::kLeft);
    label(c, kLabelX, mid + 6, std::to_string(v) + "%", 0.6, v == 0 ? kPink : kMuted,
          HAlign::kLeft);
    // Each button dims at the limit where set_volume() would ignore it: minus at 0, plus at 100.
    step_button(c, kMinusX, mid, false, v > 0);
    volume_bar(c, mid, v);
    step_button(c, kPlusX, mid, true, v < 100);
  } else {
    label(c, kLabelX, mid - 18, kLabels[row], 0.78, kWhite, HAlign::kLeft);
    switch_pill(c, mid, switch_of(p, row));
  }
}

void SettingsScreen::on_draw_gui() {
  Canvas& c = rt().canvas();
  KeepCanvasState keep(c);
  dim_screen(c, 0.72);
  neon_panel(c, kPanel, 34, kViolet);
  draw_glow_text(c, 360, kPanel.top + 40, "SETTINGS", 0.78, HAlign::kCenter);
  close_button(c, kCloseX, kCloseY, kCloseRadius, kViolet);
  c.set_blend(BlendMode::kAdditive);
  c.set_color(kViolet);
  c.set_alpha(0.45f);
  c.line(kPanel.left + 40, kPanel.top + 118, kPanel.right - 40, kPanel.top + 118, 2);
  for (int row = 0; row < kRows; ++row) draw_row(c, row);
  if (game().dev)
    label(c, 360, kPanel.bottom - 58, "Developer keys: on", 0.6, kGold, HAlign::kCenter);
  label(c, 360, kPanel.bottom + 34, "ARROWS TO CHOOSE, ESCAPE TO CLOSE", 0.55, kMuted,
        HAlign::kCenter);
}

}  // namespace pel
