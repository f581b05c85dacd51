#include "directors/director_table.h"

#include <array>
#include <deque>
#include <string>

namespace pel {

namespace {

// Every level's interval table: the start, then the intervals above 20, 30, ..., 100 points;
// above 110 they all share the last steps.
struct Intervals {
  int start;
  std::array<int, 9> above_20_to_100;
};

IntervalTable interval_table(const Intervals& t) {
  IntervalTable table{t.start, {}};
  for (size_t i = 0; i < t.above_20_to_100.size(); ++i)
    table.steps.push_back({20 + 10 * int(i), t.above_20_to_100[i]});
  for (IntervalTable::Step s :
       {IntervalTable::Step{110, 21}, {120, 20}, {130, 18}, {140, 16}, {150, 14}})
    table.steps.push_back(s);
  return table;
}

constexpr Intervals kLevel1{60, {38, 36, 34, 32, 30, 28, 26, 24, 22}};
constexpr Intervals kLevel2{60, {48, 46, 34, 32, 30, 28, 26, 24, 22}};
constexpr Intervals kLevels3And6{60, {48, 46, 44, 42, 30, 28, 26, 24, 22}};
constexpr Intervals kLevels4To10{60, {48, 46, 44, 32, 30, 28, 26, 24, 22}};
constexpr Intervals kLevels11To20{50, {48, 46, 44, 42, 40, 38, 36, 24, 22}};
constexpr Intervals kLevels21To24{40, {38, 36, 34, 32, 30, 28, 26, 24, 22}};
constexpr Intervals kLevel25{50, {48, 46, 44, 42, 40, 38, 36, 34, 32}};

// One level: what its director writes, how it starts and what it drops.
struct Level {
  double vspeed;
  std::optional<SpeedChange> speed_change;
  std::optional<int> theme;
  StartRule start;
  bool power;        // drops pickups (else its power timer only re-arms)
  bool speed_lines;  // timer 4
  const Intervals* intervals;
  int threshold;                 // the band threshold
  std::vector<int> slots;        // pattern of slot 1, 2, ...
  SlotDraw::Range lower, upper;  // slots drawn at the threshold or below, and above it
  std::vector<int> stage_up;     // scores that pause the level
  ScoreTest finish;
};

ScoreTest eq(int s) {
  return ScoreTest::equal(s);
}
ScoreTest at_least(int s) {
  return ScoreTest::at_least(s);
}
SpeedChange speed_at(ScoreTest when, double vspeed) {
  return {when, vspeed};
}

constexpr StartRule kPrompt = StartRule::kPromptOnFirstRun;
constexpr StartRule kHint = StartRule::kPromptAlways;
constexpr StartRule kAtOnce = StartRule::kAtOnce;

// Levels 1 to 25. Slot 1 of a range that starts at 2 never falls; where no band names it, it
// holds the pattern the level's neighbours give it.
const std::vector<Level>& levels() {
  const std::vector<int> mix = {1, 3, 9, 24, 2, 6, 7, 8, 10};
  const std::vector<int> coins_then_blocks = {23, 24, 25, 22, 2, 6, 7, 8, 10};
  const std::vector<int> squares = {13, 14, 15, 17, 18, 19, 20, 21, 10};
  // clang-format off
  static const std::vector<Level> kLevels = {
      // vspeed, speed change, theme, start, pickups, lines, intervals,
      //   band threshold, slots, lower band, upper band, stage-up points, finish
      {15, {}, {}, kPrompt, false, false, &kLevel1,
          20, {1, 2, 3, 4, 5, 6}, {1, 6}, {1, 6}, {}, eq(10)},
      {16, {}, {}, kPrompt, true, true, &kLevel2,
          20, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 5}, {1, 8}, {10}, at_least(20)},
      {17, {}, {}, kPrompt, true, false, &kLevels3And6,
          20, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 4}, {1, 8}, {10}, at_least(20)},
      {18, {}, {}, kPrompt, true, true, &kLevels4To10,
          20, {1, 4, 3, 2, 5, 6, 7, 8}, {2, 8}, {2, 8}, {10}, at_least(20)},
      {18, {}, {}, kPrompt, true, false, &kLevels4To10,
          20, {4, 2, 3, 1, 5, 6, 7, 8, 9, 10}, {1, 10}, {1, 10}, {}, eq(10)},
      {18, {}, {}, kPrompt, true, true, &kLevels3And6,
          20, {7, 6, 3, 11, 12, 2, 1, 8}, {2, 8}, {2, 8}, {}, eq(10)},
      {19, speed_at(at_least(10), 21), {}, kHint, false, true, &kLevels4To10,
          20, {23, 22, 24, 25}, {1, 4}, {1, 4}, {10}, at_least(20)},
      {23, {}, {}, kAtOnce, false, true, &kLevels4To10,
          20, {23, 22, 24, 25, 1, 8}, {1, 4}, {1, 6}, {10}, at_least(20)},
      {25, {}, 2, kAtOnce, false, true, &kLevels4To10,
          50, {25, 22, 23, 24}, {2, 4}, {2, 4}, {10}, eq(30)},
      {26, {}, 2, kAtOnce, false, true, &kLevels4To10,
          50, {1, 22, 23, 24}, {2, 4}, {2, 4}, {20}, eq(40)},
      {18, {}, 1, kAtOnce, false, true, &kLevels11To20,
          20, mix, {1, 5}, {2, 9}, {10}, eq(30)},
      {19, {}, 3, kAtOnce, false, true, &kLevels11To20,
          20, mix, {1, 5}, {2, 9}, {10, 30}, eq(40)},
      {19, speed_at(eq(25), 22), 2, kAtOnce, false, true, &kLevels11To20,
          20, mix, {1, 5}, {2, 9}, {10, 30}, eq(40)},
      {28, speed_at(eq(15), 32), 1, kAtOnce, false, true, &kLevels11To20,
          20, {23, 24, 25, 22}, {1, 4}, {2, 4}, {10}, eq(30)},
      {20, speed_at(eq(15), 26), 1, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {1, 4}, {2, 9}, {20}, eq(40)},
      {21, {}, 2, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {1, 4}, {2, 9}, {10}, eq(40)},
      {20, speed_at(eq(20), 28), 3, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {2, 9}, {2, 9}, {10}, eq(40)},
      {22, speed_at(eq(20), 24), 3, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {1, 9}, {2, 9}, {10}, eq(40)},
      {20, speed_at(eq(20), 25), 3, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {1, 9}, {2, 9}, {10}, eq(40)},
      {21, speed_at(eq(20), 24), 3, kAtOnce, false, true, &kLevels11To20,
          20, coins_then_blocks, {1, 9}, {2, 9}, {10}, eq(40)},
      {23, speed_at(eq(20), 24), 3, kAtOnce, false, true, &kLevels21To24,
          20, {13, 14, 15, 16}, {1, 4}, {2, 4}, {10, 30, 60}, eq(70)},
      {22, speed_at(eq(20), 25), 3, kAtOnce, false, true, &kLevels21To24,
          20, {13, 14, 15, 17, 18, 19}, {1, 6}, {2, 6}, {10}, eq(40)},
      {21, speed_at(eq(20), 23), 3, kAtOnce, false, true, &kLevels21To24,
          20, squares, {1, 9}, {2, 9}, {10, 30}, eq(60)},
      {22, speed_at(eq(20), 23), 3, kAtOnce, false, true, &kLevels21To24,
          20, squares, {1, 9}, {2, 9}, {10}, eq(80)},
      // The last level slows down at 20 points.
      {25, speed_at(eq(20), 23), 3, kAtOnce, false, true, &kLevel25,
          20, squares, {1, 9}, {2, 9}, {10}, eq(100)},
  };
  // clang-format on
  return kLevels;
}

// controlHD1 to controlHD25: the training frame with the level's own numbers.
DirectorParams level_director(int number, const Level& l) {
  // The names live as long as the table; a deque never moves what it holds.
  static std::deque<std::string> names;
  const std::string& kind = names.emplace_back("controlHD" + std::to_string(number));
  const std::string& room = names.emplace_back("game_playHD" + std::to_string(number));
  DirectorParams p;
  p.kind = kind.c_str();
  p.room = room.c_str();
  p.speed_lines = l.speed_lines;
  p.theme = l.theme;
  p.vspeed = p.vspeed_in_game_play = l.vspeed;
  p.start = l.start;
  p.prompt = l.start == kHint ? "sologialli" : "pressleft";
  p.interval = interval_table(*l.intervals);
  p.draw = {l.threshold, l.lower, l.upper};
  p.slots = patterns(l.slots);
  p.stage_up = {l.stage_up, 400, 100, "stageupHD1"};
  p.speed_change = l.speed_change;
  p.finish = l.finish;
  p.power.period = 600;
  if (l.power) p.power.spots = {{150, -100}, {400, -200}, {600, -50}};
  return p;
}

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
    int number = 1;
    for (const Level& l : levels()) t.push_back(level_director(number++, l));
    t.push_back(endless());
    t.push_back(training_master());
    return t;
  }();
  return kTable;
}

}  // namespace pel
