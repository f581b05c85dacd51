// The power pickup: it falls from above the top edge and goes when a player touches it (the
// players turn into the power form on their side) or when it leaves the room. The power form
// passes through it.
#pragma once

#include "game/game.h"

namespace pel {

class PowerPickup : public GameInstance {
 public:
  void on_create() override;
  void on_collision(Instance& other, KindId with) override;
  void on_end_step() override;
  void on_outside_room() override { rt().destroy(*this); }
  void on_draw() override;

 private:
  bool taken_ = false;
  bool drawn_by_hand_ = false;  // its picture is missing
};

void register_pickup_kind(Runtime& rt);

}  // namespace pel
