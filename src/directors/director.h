// The director: the invisible object of a play room that drops patterns on its timers, ramps
// the spawn interval with the score, drops power pickups and speed lines, owns the particle
// channels of the room and draws the heads-up. Every director kind is this frame with its row
// of the director table.
//
//   timer 0  spawn: the next pattern, re-armed by the score
//   timer 1  power: maybe a pickup, re-armed every period
//   timer 2  stage-up: the middle marker, then spawning resumes
//   timer 3  finish: the finish marker
//   timer 4  speed lines, every 2 to 5 frames for the life of the room
#pragma once

#include <string>

#include "directors/director_params.h"
#include "game/game.h"

namespace pel {

class Director : public GameInstance {
 public:
  explicit Director(const DirectorParams& params) : p_(params) {}

  // The current choice: the spawn writes the slot it drops; the power timer reads it, and above
  // 10 points draws its own into it.
  int a = 0;
  // This director's copy of the stored highscore.
  double var_highScoreData = 0;

  const DirectorParams& params() const { return p_; }

  void on_create() override;
  void on_timer(int index) override;
  void on_room_end() override;
  void on_draw() override;

 private:
  void start();
  void start_timers(Instance& director) const;
  void spawn();
  void power_check();
  void stage_up();
  void speed_lines();
  void draw_score(const std::string& score);

  const DirectorParams& p_;
};

}  // namespace pel
