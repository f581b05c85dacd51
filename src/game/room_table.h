// The room table (fixed indices, stored in saves) and the room order (what "next room" means).
#pragma once

#include <string>
#include <vector>

namespace pel {

struct RoomEntry {
  const char* name;
  int index;
};

// Every room of the game with its fixed index.
const std::vector<RoomEntry>& room_table();
// The room order, by name, first to last.
const std::vector<std::string>& room_order_names();
// The level number of a play room: N for game_playHDN, 0 for game_playHD, -1 otherwise.
int level_of_room(const std::string& name);
bool is_play_room(const std::string& name);
// The theme a level room's start code sets, or -1 when it sets none.
int room_theme(int level);

}  // namespace pel
