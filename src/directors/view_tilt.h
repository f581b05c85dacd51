// The view-tilt kinds turn the whole view of the room: `rotazione` makes it tremble by up to a
// degree, `rotazione1` and `rotazione11` tilt it to one side and back as the score passes their
// points, one degree a frame.
#pragma once

#include <array>

#include "game/game.h"

namespace pel {

struct TiltRule {
  bool tremble;  // a fresh jitter of -1 to 1 degree every frame, no timers
  // A score of either value (re)arms timer 0 or 1 at 5 frames, so it fires once the score moves
  // on; each firing toggles between level and the timer's angle.
  std::array<int, 2> timer0_scores;
  std::array<int, 2> timer1_scores;
  int timer0_angle;
  int timer1_angle;
};

class ViewTilt : public GameInstance {
 public:
  explicit ViewTilt(TiltRule rule) : rule_(rule) {}

  int the_movement = 0;  // 1 while tilted
  int the_angle = 0;     // target, degrees
  int the_rotation = 0;  // now, degrees

  void on_create() override { visible = false; }
  void on_step() override;
  void on_timer(int index) override;

 private:
  TiltRule rule_;
};

void register_view_tilt_kinds(Runtime& rt);

}  // namespace pel
