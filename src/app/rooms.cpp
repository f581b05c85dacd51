#include "app/rooms.h"

#include <string>

#include "effects/fx_rooms.h"
#include "game/game.h"
#include "game/room_table.h"
#include "game/saved_data.h"
#include "players/player.h"
#include "screens/screen_kinds.h"
#include "services/service_kinds.h"

namespace pel {

namespace {

void play_gameplay_track(Runtime& rt) {
  static const char* const kTracks[] = {"gameplay",  "gameplay1", "gameplay2",
                                        "gameplay3", "gameplay4", "gameplay5",
                                        "gameplay6", "gameplay7", "gameplay8"};
  rt.sounds().play(kTracks[rt.random().irange(0, 8)], 10, true);
}

Game& game_of(Runtime& rt) {
  return *static_cast<Game*>(rt.context());
}

// A play room plays at the player's sound setting, whichever menu it was started from: the
// menus mute the game on their own (the play button and the menu's music button set the
// volume to 0 as they appear) and only the home screen's toggle sets it back.
void play_at_the_players_volume(Runtime& rt) {
  rt.sounds().set_master(game_of(rt).g.sound != 0 ? 1 : 0);
}

void training_room_start(Runtime& rt) {
  play_at_the_players_volume(rt);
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
  play_at_the_players_volume(rt);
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
        r.start_code = play_at_the_players_volume;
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
    for (Placement& p : service_placements(name)) r.layout.push_back(std::move(p));
    std::vector<Placement> fx = effects_placements(name);
    r.layout.insert(r.layout.begin(), fx.begin(), fx.end());
    rt.add_room(std::move(r));
  }
  std::vector<int> order;
  for (const std::string& n : room_order_names()) order.push_back(rt.room_by_name(n)->index);
  rt.set_room_order(std::move(order));
}

}  // namespace pel
