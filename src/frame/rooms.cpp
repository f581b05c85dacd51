#include "frame/rooms.h"

#include <string>

#include "effects/fx_rooms.h"
#include "frame/game.h"
#include "frame/saved_data.h"
#include "players/player.h"
#include "screens/screen_kinds.h"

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
      {kLensShowcase, 43},
      {kBoltShowcase, 44},
  };
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int level = 1; level <= 25; ++level)
      if (level != 9 && level != 16 && level != 21)
        n.push_back("game_playHD" + std::to_string(level));
    return n;
  }();
  int index = 21;
  for (const std::string& n : names) t.push_back({n.c_str(), index++});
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
  levels(21, 25);
  o.push_back("levelcomplete5");
  // After the last level: the closing menu, then the rooms reached only by name.
  for (const char* n : {"voto", "menuu", "game_play", "room0", "room1"}) o.push_back(n);
  // The effects showcases close the order.
  o.push_back(kLensShowcase);
  o.push_back(kBoltShowcase);
  return o;
}

void play_gameplay_track(Runtime& rt) {
  static const char* const kTracks[] = {"gameplay",  "gameplay1", "gameplay2",
                                        "gameplay3", "gameplay4", "gameplay5",
                                        "gameplay6", "gameplay7", "gameplay8"};
  rt.sounds().play(kTracks[rt.random().irange(0, 8)], 10, true);
}

Game& game_of(Runtime& rt) {
  return *static_cast<Game*>(rt.context());
}

void training_room_start(Runtime& rt) {
  play_gameplay_track(rt);
  rt.sounds().stop("menu");
  rt.set_room_speed(60);
  game_of(rt).g.livellos = 0;
}

// The start code of the rooms around the play rooms.
void home_start(Runtime& rt) {
  rt.sounds().play("menu", 10, true);
  rt.sounds().stop("gameplay");
}

void menu_start(Runtime& rt) {
  for (const char* s : {"gameplay", "gameplay1", "gameplay2", "gameplay3", "menu"})
    rt.sounds().stop(s);
}

void closing_menu_start(Runtime& rt) {
  rt.sounds().stop_all();
}

void level_complete_start(Runtime& rt) {
  rt.sounds().stop_all();
  rt.sounds().play("menu", 10, true);
}

void level_room_start(Runtime& rt, int level) {
  Game& game = game_of(rt);
  play_gameplay_track(rt);
  rt.sounds().stop("menu");
  rt.set_room_speed(60);
  if (int theme = room_theme(level); theme >= 0) game.g.colore = theme;
  game.g.roomname = rt.room();
  save_roomname(rt, game.g.roomname);
  game.g.livellos = level;
}

std::vector<Placement> play_layout() {
  // The right square comes first in instance order, so the pair slides right together; the
  // walls stand just outside the extreme places (right square at 631, left at 88).
  return {
      {"player_right", kRightRestX, kPairY},
      {"player_left", kLeftRestX, kPairY},
      {"coll", 670, 0, 300.0 / 32, 1280.0 / 32},
      {"coll", -251, 0, 300.0 / 32, 1280.0 / 32},
      {"left", 0, 0},
      {"right", 360, 0},
  };
}

// The rails that stop the sideways kinds at the edges of the field.
const Placement kSideWalls[] = {{"side_wall", 0, 0}, {"side_Wallrihgt", 708, 0}};

// A few speed lines stand in every level's layout, so a level opens with a rush.
const Placement kOpeningLines[] = {
    {"liner2", 120, 200}, {"liner2", 600, 420}, {"liner2", 360, 640}, {"liner2", 240, 900}};

// The view tilts where a level runs long enough for its points: rotazione1 tilts at 6 to 20,
// rotazione11 at 16 to 30; the two hardest levels tremble.
const char* level_tilt(int level) {
  switch (level) {
    case 4:
    case 8:
      return "rotazione1";
    case 12:
    case 16:
    case 22:
      return "rotazione11";
    case 19:
    case 24:
      return "rotazione";
    default:
      return nullptr;
  }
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

int room_theme(int level) {
  // Levels 1, 12 and 19 to 25 keep whatever theme is in effect.
  static constexpr int kThemes[26] = {-1, -1, 2, 1, 2, 3, 2,  1,  1,  3,  0,  3,  -1,
                                      3,  3,  2, 1, 0, 1, -1, -1, -1, -1, -1, -1, -1};
  return level >= 0 && level <= 25 ? kThemes[level] : -1;
}

void register_rooms(Runtime& rt) {
  for (const RoomEntry& e : room_table()) {
    RoomDef r;
    r.name = e.name;
    r.index = e.index;
    const std::string name = e.name;
    if (name == "init") {
      r.layout = {{"o_up_scale", 0, 0}};
    } else if (is_play_room(name)) {
      r.layout = {{"particle_bg", 0, 0}};
      for (Placement& p : play_layout()) r.layout.push_back(std::move(p));
      r.backdrop = "bg_night";
      int level = level_of_room(name);
      if (name == "game_play") {
        r.layout.push_back({"control", 0, 0});
        r.layout.push_back({"xveiw_shifter", 360, 0});
      } else if (level == 0) {
        r.layout.push_back({"controlHD", 0, 0});
        r.start_code = training_room_start;
      } else {
        r.layout.push_back({"controlHD" + std::to_string(level), 0, 0});
        for (const Placement& p : kOpeningLines) r.layout.push_back(p);
        for (const Placement& p : kSideWalls) r.layout.push_back(p);
        if (const char* tilt = level_tilt(level)) r.layout.push_back({tilt, 0, 0});
        r.start_code = [level](Runtime& rt) { level_room_start(rt, level); };
      }
    } else if (name == "levelcomplete6" || name == "levelcomplete7") {
      // The tier ends run their whole sequence as these rooms start.
      r.layout = {{name == "levelcomplete6" ? "player_b_last1" : "player_b_last2", 360, 800}};
      r.backdrop = "bg_night";
    } else if (name == "levelcompletemid" || name == "levelcompleteehigh") {
      // A gem floats up and down between its marks over the tier's screen.
      r.layout = {{"particle_bg", 0, 0},
                  {"object106", 360, 470},
                  {"object1061", 360, 630},
                  {"object105", 360, 550}};
      r.backdrop = "bg_night";
    } else if (is_showcase_room(name)) {
      r.backdrop = "bg_night";
    } else if (name == "room0" || name == "room1") {
      // The demonstration rooms: a free pair to try the cameras and the background shapes.
      r.layout = {{name == "room0" ? "particle_bg1" : "particle_bg2", 0, 0}};
      for (Placement& p : play_layout()) r.layout.push_back(std::move(p));
      if (name == "room0") {
        r.layout.push_back({"camerazoom", 360, 640});
        r.layout.push_back({"scintilla", 360, 300});
      } else {
        r.layout.push_back({"xomm", 360, 500});
        r.layout.push_back({"zoom", 360, 640});
        // No level drops the sideways kinds; here one of each falls against its wall.
        for (const Placement& p : kSideWalls) r.layout.push_back(p);
        r.layout.push_back({"collision_sx", 360, -100});
        r.layout.push_back({"collision_dx", 360, -700});
      }
      r.backdrop = "bg_night";
    } else {
      r.backdrop = "bg_night";
      // The menus and result screens have the background stream of the play rooms.
      r.layout = {{"particle_bg", 0, 0}};
      if (name == "home") r.start_code = home_start;
      if (name == "menuu") r.start_code = menu_start;
      if (name == "voto") r.start_code = closing_menu_start;
      if (name == "levelcomplete") r.start_code = level_complete_start;
    }
    for (Placement& p : screen_placements(name)) r.layout.push_back(std::move(p));
    std::vector<Placement> fx = effects_placements(name);
    r.layout.insert(r.layout.begin(), fx.begin(), fx.end());
    rt.add_room(std::move(r));
  }
  std::vector<int> order;
  for (const std::string& n : room_order_names()) order.push_back(rt.room_by_name(n)->index);
  rt.set_room_order(std::move(order));
}

}  // namespace pel
