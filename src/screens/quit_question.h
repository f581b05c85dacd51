// The back-key question. Asking pauses every sound and freezes every other instance at the
// end of the frame, so the game holds exactly as it was while "Are you sure to QUIT!" waits
// on screen. Yes ends the game (where the device cannot close it, as a page cannot, it goes
// home instead); no resumes the sounds and wakes everything at the end of the
// answering frame, and play goes on from where it stopped. The player answers with a tap on
// YES or NO, Enter (yes) or Escape / Backspace (no); a headless run answers from its settings
// on the frame after the question opens.
#pragma once

#include <optional>

#include "game/game.h"

namespace pel {

inline constexpr const char* kQuitQuestion = "Are you sure to QUIT!";

// The red fade to the home screen, as the pause's HOME takes it.
void fade_home(Runtime& rt);

class QuitQuestion : public GameInstance {
 public:
  bool asking() const { return asking_; }

  void on_begin_step() override;
  void on_step() override;
  void on_destroy() override { free_snapshot(); }
  void on_room_end() override { free_snapshot(); }

  // Where the answers sit, in room units, centred on view 0.
  Box yes_box() const;
  Box no_box() const;

 protected:
  // Pauses every sound and freezes every other instance at the end of this frame, whose
  // picture the still game then shows.
  void hold();
  // Asks the question, holding the game first unless it is held already.
  void ask();
  bool holding() const { return holding_; }
  // Resumes the sounds and wakes everything at the end of this frame.
  void release();
  // After a no: by default the game goes on (release, then resumed()).
  virtual void answered_no();
  // Runs after a no, once the sounds are resumed and the wake-up is asked for.
  virtual void resumed() {}
  // A yes the device cannot end the game for: the run's score and sounds go, and the game
  // fades home.
  virtual void leave_for_home();
  long held_frame() const { return held_frame_; }
  // The panel with the question and the two answers, centred on view 0.
  void draw_panel();
  // The game as it stood when the question opened, dimmed, under the panel: the still world
  // image stands in for the instances that no longer draw.
  void draw_still_game();

  // A still picture of the game the size of view 0, made in the backend drawing now.
  void new_snapshot();
  void free_snapshot();
  // The still picture over view 0, when the backend drawing now holds it.
  void draw_snapshot();
  // Black at half opacity over view 0.
  void dim_view();

  SurfaceId snapshot_ = kNoSurface;
  CanvasBackend* snapshot_owner_ = nullptr;  // the backend the snapshot lives in

 private:
  void answer(bool yes);
  bool asking_ = false;
  bool holding_ = false;
  long held_frame_ = -1;    // the frame the hold began in, the one the still picture shows
  long opened_frame_ = -1;  // the frame the question opened in
  std::optional<bool> preset_;
  int pressed_ = -1;  // the answer a finger went down on: 1 yes, 0 no
};

}  // namespace pel
