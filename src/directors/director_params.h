// One row of the director table: everything in which one director kind differs from another.
// Every director kind runs the same frame (director.h) with its own row.
#pragma once

#include <optional>
#include <vector>

#include "directors/patterns.h"
#include "runtime/types.h"

namespace pel {

// A test of the score a spawn finds.
struct ScoreTest {
  enum class Op { kNever, kEqual, kAtLeast };
  Op op = Op::kNever;
  int score = 0;

  static constexpr ScoreTest equal(int s) { return {Op::kEqual, s}; }
  static constexpr ScoreTest at_least(int s) { return {Op::kAtLeast, s}; }
  bool holds(int s) const {
    return op == Op::kEqual ? s == score : op == Op::kAtLeast && s >= score;
  }
};

// Frames until the next spawn: `start`, replaced by every step whose score the run strictly
// exceeds (steps ascending, so the highest one passed wins).
struct IntervalTable {
  struct Step {
    int above;
    int frames;
  };
  int start = 70;
  std::vector<Step> steps;

  int at(int score) const {
    int frames = start;
    for (const Step& s : steps)
      if (score > s.above) frames = s.frames;
    return frames;
  }
};

// Which slot a spawn draws: every slot of the range equally likely, the lower range at a score
// of `threshold` or less, the upper one above it.
struct SlotDraw {
  struct Range {
    int first;
    int last;
  };
  int threshold = 20;
  Range lower{1, 4};
  Range upper{1, 8};
};

// How a director starts its spawn and power timers when it is created.
enum class StartRule {
  kAtOnce,            // spawn and power timers at first_spawn and first_power
  kPromptOnFirstRun,  // the prompt when no highscore is stored yet, else at once
  kPromptAlways,      // the prompt on every entry; it starts the timers when it goes
  kAtOnceOnFreshRun,  // at once only while the run has no score yet
};

// A spawn whose score equals a point pauses: no spawn for `pause` frames, then the marker,
// `pause` more frames, then spawning again; the power timer restarts at `power_restart`.
struct StageUp {
  std::vector<int> points;
  int power_restart = 400;
  int pause = 100;
  const char* marker = "stageupHD1";
};

// A change of the falling speed at a spawn that passes the test.
struct SpeedChange {
  ScoreTest when;
  double vspeed;
};

// The power timer: its period, and the spots where choices 1, 2 and 3 drop the pickup (none:
// the timer only re-arms itself).
struct PowerDrops {
  int period = 600;
  std::vector<Vec2> spots;
};

struct DirectorParams {
  const char* kind = "";
  const char* room = "";  // the room that holds it; empty when no room names it

  // Creation.
  bool speed_lines = true;          // timer 4 from frame 3
  int power_first = 0;              // timer 1 at creation, before the start rule (0: none)
  std::optional<int> theme;         // written to colore
  double vspeed = 15;               // the falling speed it writes...
  double vspeed_in_game_play = 25;  // ...and the one it writes when the active room is game_play
  StartRule start = StartRule::kAtOnce;
  const char* prompt = "pressleft";
  int first_spawn = 100;
  int first_power = 200;                   // 0: the start leaves timer 1 alone
  const char* starts_timers_of = nullptr;  // another director kind whose timers it starts
  const char* rival = "control";           // every instance of this kind goes at creation

  // Spawning.
  IntervalTable interval;
  SlotDraw draw;
  std::vector<Pattern> slots;  // slot 1 first; a slot outside the table drops nothing
  StageUp stage_up;
  std::optional<SpeedChange> speed_change;
  ScoreTest finish;  // cancels the spawn and drops the finish marker 120 frames later
  PowerDrops power;

  // Room end and heads-up.
  bool releases_wall_channels = true;  // Rtop, Rbottom, Ltop, Lbottom
  bool shows_level = true;             // "Liv." and the level number above the score
};

}  // namespace pel
