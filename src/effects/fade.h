// The fade to a room: an overlay that rises over the old room, changes room at full cover and
// falls away over the new one. oFade outlives the room change and removes itself when done;
// oController is a keyboard demonstration that fades between room0 and room1 with space.
#pragma once

#include "game/game.h"

namespace pel {

// Starts a fade to the room of that index over `frames` frames each way, in `color`. It does
// not look for a fade already running. An index with no room fades without changing room.
void fadeToRoom(Runtime& rt, int room_index, int frames, Color color);

class OFade : public GameInstance {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;

  int targetRoom = -1;
  int duration = 60;  // frames of each half
  Color color = kWhite;
  int fade_timer = 0;  // frames into the fade: up to duration, then back down to 0
  double alpha = 0;    // fade_timer / duration
  int state = 0;       // 0 rising over the old room, 1 falling over the new one
};

class OController : public GameInstance {
 public:
  void on_step() override;
  void on_draw() override {}
};

void register_fade_kinds(Runtime& rt);

}  // namespace pel
