// Where the screens' kinds stand in each room. The buttons are round pictures centred on
// their places; the tier buttons are pills.
#include "screens/pause.h"
#include "screens/screen_kinds.h"

namespace pel {

namespace {

// The home screen: the title, a row of menu / play / endless, the tier row, the still pair on
// its bolt at the play rooms' height, the row of sound and online buttons on the floor, and the
// settings gear in the corner above the title.
std::vector<Placement> home_layout() {
  return {
      {"hoetitle", 360, 200},      {"h_player_right", 399, 770}, {"h_player_left", 322, 770},
      {"home_lightning", 0, 0},    {"remove_ad11", 130, 470},    {"selectHD", 360, 470},
      {"selectSD", 590, 470},      {"easyy", 108, 650},          {"mid", 276, 650},
      {"highh", 444, 650},         {"highh1", 612, 650},         {"soundPlay", 144, 1040},
      {"leaderboard", 288, 1040},  {"oTwitter", 432, 1040},      {"oFB", 576, 1040},
      {"home_progress", 360, 292}, {"settings_button", 658, 62}, {"menu_focus", 0, 0},
  };
}

// The menu: the tiers in a column, then home, continue and the muted music button.
std::vector<Placement> menu_layout() {
  constexpr double kBig = 1.3;
  return {
      {"hoetitle", 360, 200},          {"menu_caption", 360, 330},
      {"easyy", 360, 430, kBig, kBig}, {"mid", 360, 560, kBig, kBig},
      {"highh", 360, 690, kBig, kBig}, {"highh1", 360, 820, kBig, kBig},
      {"selectSD", 160, 1040},         {"selectHD", 360, 1040},
      {"soundStop", 560, 1040},        {"menu_focus", 0, 0},
  };
}

// After the last level: the trophy, a big rate button, then the leaderboard, share and home.
std::vector<Placement> closing_layout() {
  constexpr double kBig = 1.5;
  return {
      {"remove_ad", 360, 360}, {"oFB", 360, 720, kBig, kBig}, {"leaderboard", 200, 980},
      {"oTwitter", 360, 980},  {"selectSD", 520, 980},        {"menu_focus", 0, 0},
  };
}

std::vector<Placement> room_screens(std::string_view room) {
  // The texts draw at their own fixed places; the instances only need to exist.
  const Placement next{"object1081", 360, 1030};
  const Placement focus{"menu_focus", 0, 0};
  if (room == "home") return home_layout();
  if (room == "menuu") return menu_layout();
  if (room == "voto") return closing_layout();
  if (room == "levelcompletemid") return {{"scritte1", 0, 0}, next, focus};
  if (room == "levelcompleteehigh") return {{"scritte2", 0, 0}, next, focus};
  // These two run a tier's end and lead on by themselves.
  if (room == "levelcomplete6" || room == "levelcomplete7")
    return {{"scritte", 0, 0}, {"last_score", 0, 0}};
  if (room.starts_with("levelcomplete"))
    return {{"scritte", 0, 0}, {"last_score", 0, 0}, next, focus};
  if (room == "room0" || room == "room1") return {{"oController", 0, 0}};
  return {};
}

}  // namespace

std::vector<Placement> screen_placements(std::string_view room) {
  std::vector<Placement> out = room_screens(room);
  // The back key's controller: the quit question on the home screen, the pause where the
  // game pauses.
  if (room == "home" || pauses_in(std::string(room))) out.push_back({"pause_controller", 0, 0});
  return out;
}

}  // namespace pel
