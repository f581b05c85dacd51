// Pausing: the back key's controller on the home screen and in the training room, and the
// pause overlay, which also keeps a dimmed still picture of the game (nothing creates it).
#pragma once

#include "screens/quit_question.h"

namespace pel {

class PauseController : public QuitQuestion {
 public:
  void on_create() override;
  void on_key_pressed(Key key) override;
  void on_draw() override;
};

class Pause : public QuitQuestion {
 public:
  void on_create() override;
  void on_timer(int index) override;
  void on_draw() override;
  void on_draw_gui() override;

 protected:
  void resumed() override;

 private:
  // Draws every visible instance, moved by minus view 0's corner, into the snapshot.
  void redraw_snapshot();
  void make_snapshot();
};

// The back key: Backspace, and Escape on a desktop keyboard.
bool is_back_key(Key key);

void register_pause_kinds(Runtime& rt);

}  // namespace pel
