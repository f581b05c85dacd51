// The room table (fixed indices, stored in saves) and the room order (what "next room" means).
#pragma once

#include <string>
#include <vector>

namespace pel {

// The levels game_playHD1 .. game_playHDN. The director table has one row for each, and
// room_theme one entry.
constexpr int kLevelCount = 25;

struct RoomEntry {
  const char* name;
  int index;
};

// Every room of the game with its fixed index.
const std::vector<RoomEntry>& room_table();
// What is wrong with a room table: one line for each index or name given to two rooms,
// naming both ("index 43: fx_showcase and game_playHD26"). Empty when nothing is.
std::vector<std::string> room_table_clashes(const std::vector<RoomEntry>& table);
// The room order, by name, first to last.
const std::vector<std::string>& room_order_names();
// The level number of a play room: N for game_playHDN, 0 for game_playHD, -1 otherwise.
int level_of_room(const std::string& name);
bool is_play_room(const std::string& name);
// The theme a level room's start code sets, or -1 when it sets none.
int room_theme(int level);

}  // namespace pel
