// The freeze after a kill or a missed coin, and stopping the director's pattern timers.
#pragma once

#include "runtime/runtime.h"

namespace pel {

// Every instance of the room stops moving and animating: speed, gravity and animation speed
// become 0; position, direction and timers stay. Nothing restores them.
void freeze_room(Runtime& rt);

// Cancels timers 0, 1 and 2 of the director in the rooms whose kills stop it (game_play,
// game_playHD, game_playHD1, game_playHD2, and game_playHD3 for missed coins); elsewhere the
// director keeps running.
void stop_room_director(Runtime& rt, bool with_level3 = false);

}  // namespace pel
