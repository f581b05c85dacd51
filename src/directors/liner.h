// A speed line: a thin streak of light that rushes down from the top edge, so that the pair
// seems to climb fast. The director's timer 4 makes them; each goes once it has left the room.
// Rooms may also lay one out.
#pragma once

#include "game/game.h"

namespace pel {

class Liner : public GameInstance {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;

 protected:
  // Its fall and its width, drawn afresh for every line.
  void pick_speed_and_scale();
};

// liner2: a line laid out in a room, which keeps its place give or take 20 units.
class Liner2 : public Liner {
 public:
  void on_create() override;
};

void register_liner_kind(Runtime& rt);

}  // namespace pel
