// A screen over the game that holds it still until the player closes it: the room stays
// drawn behind it but nothing else steps, and it outlives a room change under it.
#pragma once

#include "game/game.h"

namespace pel {

class ModalScreen : public GameInstance {
 public:
  void on_create() override;
  void on_room_start() override;
  void on_step() override;
  void on_key_pressed(Key key) override;
  void on_draw() override {}

 protected:
  // Leaves the game as it was and removes the screen.
  void close();
  // A tap that went down and came up on this screen, in screen units.
  virtual void on_screen_tap(double x, double y) = 0;
  // Back, Escape or Enter; the default closes.
  virtual void on_back() { close(); }
  // Screens that stand for another app (the advertisement) also hold the game's sound.
  virtual bool holds_sound() const { return false; }
  // Frames since the screen opened.
  long shown_frames() const { return shown_frames_; }

 private:
  long shown_frames_ = 0;
  long opened_in_frame_ = 0;
  bool pressed_here_ = false;  // the finger went down while this screen was open
};

}  // namespace pel
