// Every room of the game with its start code and what is laid out in it, registered with the
// runtime in the room order.
#pragma once

#include "game/room_table.h"
#include "runtime/runtime.h"

namespace pel {

void register_rooms(Runtime& rt);

}  // namespace pel
