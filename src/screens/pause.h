// Pausing. The back key's controller asks the quit question on the home screen and in the
// training room; in the play rooms and on the level-complete and tier screens it opens the
// pause instead, on Escape, on a tap of its corner button or when the window loses focus. The
// pause overlay holds the game under a dimmed still picture of it, with a small menu: resume,
// restart the level, home, settings and quit.
#pragma once

#include <string>

#include "screens/quit_question.h"

namespace pel {

// Where the game can be paused: the play rooms, the level-complete and the tier screens.
bool pauses_in(const std::string& room);

// Opens the pause over the game unless one is open; null when none opened. The overlay stands
// outside the game's count, so once it is gone the game goes on as if it had never been.
Instance* open_pause(Runtime& rt);

// The corner button of the play rooms, in screen units.
inline constexpr Box kPauseButton{600, 0, 720, 120};

class PauseController : public QuitQuestion {
 public:
  void on_create() override;
  void on_key_pressed(Key key) override;
  void on_step() override;
  void on_draw() override;
  void on_draw_gui() override;

 private:
  bool has_button() const;
  bool button_pressed_ = false;  // a finger went down on the corner button
};

class Pause : public QuitQuestion {
 public:
  enum Entry { kResume, kRestart, kHome, kSettings, kQuit, kEntries };
  static constexpr const char* kSettingsKind = "settings_screen";

  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_draw() override;

  int focus() const { return focus_; }
  // An entry's pill, in room units, around the middle of view 0.
  Box entry_box(int entry) const;
  // Settings only where the settings screen is part of the game.
  bool available(int entry) const;
  void choose(int entry);

 protected:
  // A no to the quit question goes back to the menu.
  void answered_no() override {}
  // A yes that cannot end the game leaves as HOME does.
  void leave_for_home() override { choose(kHome); }

 private:
  void move_focus(int step);
  void draw_menu();
  // Leaves the hold for a room change: the sounds of this room end, the room change waits
  // for nothing.
  void leave_for_room_change();

  int focus_ = kResume;
  int pressed_ = -1;      // the entry a finger went down on
  bool leaving_ = false;  // restart or home chosen: only the still picture is left to draw
  Vec2 pointer_{-1, -1};  // where the pointer was last frame, to follow it when it moves
};

// The back key: Backspace, and Escape on a desktop keyboard.
bool is_back_key(Key key);

void register_pause_kinds(Runtime& rt);

}  // namespace pel
