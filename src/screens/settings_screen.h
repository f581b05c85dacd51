// The player's settings over the room they were opened from (the home screen's gear, the
// pause menu): music and effects volume, reduced flashing and shake, fullscreen. Every change
// applies at once and is written to the settings file. Up and down move the focus, left and
// right change a value, Enter toggles; Done, the X, Escape or Backspace close it.
#pragma once

#include "services/modal_screen.h"

namespace pel {

class SettingsScreen : public ModalScreen {
 public:
  // The rows in order; Done is the last place the focus can stand.
  enum Row { kMusic, kEffects, kFlashing, kShake, kFullscreen, kDone, kRows };

  int focus() const { return focus_; }
  void on_key_pressed(Key key) override;
  void on_draw_gui() override;

  // Where things stand on screen, for the taps (and the tests).
  static double row_middle(int row);
  static constexpr double kMinusX = 352, kPlusX = 628, kBarLeft = 390, kBarRight = 590;
  static constexpr double kSwitchX = 584;  // a switch's middle

 protected:
  void on_screen_tap(double x, double y) override;

 private:
  // One step of a volume (by -1 or +1), or a switch flipped; nothing on Done.
  void change(int row, int steps);
  void set_volume(int row, int value);
  void draw_row(Canvas& c, int row) const;
  int focus_ = kMusic;
};

}  // namespace pel
