// Score gates: invisible bands across the room that fall with every pattern. The squares take
// them (their own handlers); a gate has nothing beyond its creation, so one that no square
// meets falls on until the room ends.
#pragma once

#include "game/game.h"

namespace pel {

struct GateSpeed {
  double base;
  double per_bonus;  // times the score bonus of the obstacles
};

class ScoreGate : public GameInstance {
 public:
  explicit ScoreGate(GateSpeed speed) : speed_(speed) {}

  void on_create() override;

 private:
  GateSpeed speed_;
};

}  // namespace pel
