#include "directors/director_table.h"

namespace pel {

namespace {

// The training room: it teaches the controls on a first run and finishes at 10 points.
DirectorParams training() {
  DirectorParams p;
  p.kind = "controlHD";
  p.room = "game_playHD";
  p.power_first = 50;
  p.start = StartRule::kPromptOnFirstRun;
  p.rival = "control";
  // 101 to 110 points really drop to 22 frames, not 42.
  p.interval = {70,
                {{20, 58},
                 {30, 56},
                 {40, 54},
                 {50, 52},
                 {60, 50},
                 {70, 48},
                 {80, 46},
                 {90, 44},
                 {100, 22},
                 {110, 21},
                 {120, 20},
                 {130, 18},
                 {140, 16},
                 {150, 14}}};
  p.draw = {20, {1, 4}, {1, 8}};
  p.slots = patterns({1, 2, 3, 4, 5, 6, 7, 8});
  p.stage_up = {{}, 400, 100, "stageupHD1"};
  p.finish = ScoreTest::equal(10);
  p.power = {600, {{360, -100}, {360, -200}, {360, -50}}};
  return p;
}

// The endless room: it never finishes and pauses at ten fixed scores.
DirectorParams endless() {
  DirectorParams p;
  p.kind = "control";
  p.room = "game_play";
  p.speed_lines = false;
  p.power_first = 100;
  p.start = StartRule::kAtOnceOnFreshRun;
  p.first_spawn = 50;
  p.first_power = 0;
  p.rival = "controlHD";
  p.interval = {
      25,
      {{20, 24}, {30, 23}, {40, 22}, {50, 21}, {60, 20}, {70, 19}, {80, 18}, {90, 17}, {100, 16}}};
  p.draw = {20, {1, 4}, {1, 8}};
  p.slots = endless_patterns();
  // 87 and 97, not 88 and 98.
  p.stage_up = {{8, 18, 28, 38, 48, 58, 68, 78, 87, 97}, 200, 50, "stageup"};
  p.power = {400, {{150, -100}, {400, -200}, {600, -50}}};
  p.releases_wall_channels = false;
  p.shows_level = false;
  return p;
}

// Drops nothing itself: it starts the training director's timers (or shows the prompt that
// will) and keeps the channels, the heads-up score and the highscore like it.
DirectorParams training_master() {
  DirectorParams p = training();
  p.kind = "controlHDmaster";
  p.room = "";
  p.speed_lines = false;
  p.power_first = 0;
  p.starts_timers_of = "controlHD";
  p.slots.clear();
  p.finish = {};
  p.power.spots.clear();
  p.shows_level = false;
  return p;
}

}  // namespace

const std::vector<DirectorParams>& director_table() {
  static const std::vector<DirectorParams> kTable = [] {
    std::vector<DirectorParams> t;
    t.push_back(training());
    // The level directors controlHD1 to controlHD25 go here, in level order.
    t.push_back(endless());
    t.push_back(training_master());
    return t;
  }();
  return kTable;
}

}  // namespace pel
