/*
 * Finds instances through the runtime and quiets them in place: either the whole room is stilled,
 * or three timers are cleared on the director picked by the room's name.
 */
#include "players/freeze.h"

#include <string>

namespace pel {

void freeze_room(Runtime& rt) {
  for (Instance* in : rt.all_instances()) {
    in->set_speed(0);
    in->gravity = 0;
    in->image_speed = 0;
  }
}

void stop_room_director(Runtime& rt, bool with_level3) {
  const std::string& room = rt.room_name();
  const char* director = room == "game_play"                     ? "control"
                         : room == "game_playHD"                 ? "controlHD"
                         : room == "game_playHD1"                ? "controlHD1"
                         : room == "game_playHD2"                ? "controlHD2"
                         : room == "game_playHD3" && with_level3 ? "controlHD3"
                                                                 : nullptr;
  // A room with no entry above, or a director kind that was never registered, leaves the timers as
  // they are.
  if (!director || rt.kinds().find(director) == kNoKind) return;
  rt.each(director, [](Instance& d) {
    for (int t = 0; t < 3; ++t) d.set_timer(t, 0);
  });
}

}  // namespace pel
