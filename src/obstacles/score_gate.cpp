#include "obstacles/score_gate.h"

#include "obstacles/falling_obstacle.h"

namespace pel {

void ScoreGate::on_create() {
  sprite_index = rt().picture("spr_point");
  visible = false;
  // Its own speed, whatever the room's: a gate overtakes its pattern and scores just before.
  vspeed = speed_.base + speed_.per_bonus * speed_bonus(G().score);
}

}  // namespace pel
