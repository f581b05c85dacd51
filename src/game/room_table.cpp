#include "game/room_table.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pel {

namespace {

std::vector<RoomEntry> make_table() {
  // Indices 1, 3, 5 and 7 are fixed by the menus: a fresh game starts in the training room,
  // and the tier buttons open the first levels of the high, high+ and middle tiers.
  std::vector<RoomEntry> t = {
      {"init", 0},
      {"game_playHD", 1},
      {"home", 2},
      {"game_playHD16", 3},
      {"menuu", 4},
      {"game_playHD21", 5},
      {"voto", 6},
      {"game_playHD9", 7},
      {"game_play", 8},
      {"levelcomplete", 9},
      {"levelcomplete1", 10},
      {"levelcomplete2", 11},
      {"levelcomplete3", 12},
      {"levelcomplete4", 13},
      {"levelcomplete5", 14},
      {"levelcomplete6", 15},
      {"levelcomplete7", 16},
      {"levelcompletemid", 17},
      {"levelcompleteehigh", 18},
      {"room0", 19},
      {"room1", 20},
      {"fx_showcase", 43},
      {"fx_showcase1", 44},
  };
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int level = 1; level <= kLevelCount; ++level)
      if (level != 9 && level != 16 && level != 21)
        n.push_back("game_playHD" + std::to_string(level));
    return n;
  }();
  // The other levels take the free indices from 21 on, in order: levels past 25 come after the
  // showcases, so no index stored in a save ever changes its room.
  int index = 21;
  auto taken = [&t](int i) {
    return std::any_of(t.begin(), t.end(), [i](const RoomEntry& e) { return e.index == i; });
  };
  for (const std::string& n : names) {
    while (taken(index)) ++index;
    t.push_back({n.c_str(), index++});
  }
  return t;
}

std::vector<std::string> make_order() {
  // The start room fits the display and leads to the home screen.
  std::vector<std::string> o = {"init", "home", "game_playHD", "levelcomplete"};
  auto levels = [&](int from, int to) {
    for (int l = from; l <= to; ++l) o.push_back("game_playHD" + std::to_string(l));
  };
  levels(1, 4);
  o.push_back("levelcomplete1");
  levels(5, 8);
  o.push_back("levelcomplete2");
  levels(9, 12);
  o.push_back("levelcomplete3");
  levels(13, 15);
  o.push_back("levelcomplete6");  // holds the middle tier's end
  o.push_back("levelcompletemid");
  levels(16, 18);
  o.push_back("levelcomplete4");
  levels(19, 20);
  o.push_back("levelcomplete7");  // holds the high tier's end
  o.push_back("levelcompleteehigh");
  levels(21, kLevelCount);
  o.push_back("levelcomplete5");
  // After the last level: the closing menu, then the rooms reached only by name.
  for (const char* n : {"voto", "menuu", "game_play", "room0", "room1"}) o.push_back(n);
  // The effects showcases close the order.
  o.push_back("fx_showcase");
  o.push_back("fx_showcase1");
  return o;
}

}  // namespace

const std::vector<RoomEntry>& room_table() {
  static const std::vector<RoomEntry> t = make_table();
  return t;
}

const std::vector<std::string>& room_order_names() {
  static const std::vector<std::string> o = make_order();
  return o;
}

int level_of_room(const std::string& name) {
  if (name == "game_playHD") return 0;
  const std::string prefix = "game_playHD";
  if (name.rfind(prefix, 0) != 0) return -1;
  return std::stoi(name.substr(prefix.size()));
}

bool is_play_room(const std::string& name) {
  return name == "game_play" || level_of_room(name) >= 0;
}

std::vector<std::string> room_table_clashes(const std::vector<RoomEntry>& table) {
  std::vector<std::string> clashes;
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = i + 1; j < table.size(); ++j) {
      if (table[i].index == table[j].index)
        clashes.push_back("index " + std::to_string(table[i].index) + ": " + table[i].name +
                          " and " + table[j].name);
      if (std::string_view(table[i].name) == table[j].name)
        clashes.push_back("name " + std::string(table[i].name) + ": indices " +
                          std::to_string(table[i].index) + " and " +
                          std::to_string(table[j].index));
    }
  return clashes;
}

int room_theme(int level) {
  // One entry per level from the training room on; levels 1, 12 and 19 to 25 keep whatever
  // theme is in effect (-1).
  static constexpr std::array kThemes = {-1, -1, 2, 1, 2, 3, 2,  1,  1,  3,  0,  3,  -1,
                                         3,  3,  2, 1, 0, 1, -1, -1, -1, -1, -1, -1, -1};
  static_assert(kThemes.size() == kLevelCount + 1,
                "room_theme needs an entry for each level (-1 keeps the theme in effect)");
  return level >= 0 && level <= kLevelCount ? kThemes[size_t(level)] : -1;
}

}  // namespace pel
