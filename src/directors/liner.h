// A speed line: a thin streak of light that rushes down from the top edge, so that the pair
// seems to climb fast. The director's timer 4 makes them; each goes once it has left the room.
#pragma once

#include "frame/game.h"

namespace pel {

class Liner : public GameInstance {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

void register_liner_kind(Runtime& rt);

}  // namespace pel
