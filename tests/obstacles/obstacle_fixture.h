// A training room emptied of the pair (so nothing that falls through it kills and freezes the
// room), with helpers to drop instances and read this frame's trace.
#pragma once

#include <string>

#include "support/game_fixture.h"

namespace pel::testing {

class ObstacleTest : public GameTest {
 protected:
  void start_empty(const std::string& room = "game_playHD") {
    start(room);
    for (const char* k : {"player_left", "player_right"})
      rt().each(k, [&](Instance& in) { rt().destroy(in); });
    game().g.vspeed = 15;
    game().g.score = 0;
  }
  Instance& drop(const std::string& kind, double x, double y) { return *rt().create(kind, x, y); }
  // An instance that stays where it is put.
  Instance& place(const std::string& kind, double x, double y) {
    Instance& in = drop(kind, x, y);
    in.vspeed = 0;
    return in;
  }
  int sounds_this_frame(const std::string& name) {
    return count_containing(trace_lines_of_frame(rt().frame()),
                            "\"ev\":\"sound\",\"name\":\"" + name + "\"");
  }
};

}  // namespace pel::testing
