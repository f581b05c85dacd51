// The director's spawn, power, stage-up and finish timers.
#include <gtest/gtest.h>

#include <map>

#include "directors/director_fixture.h"
#include "directors/expected_patterns.h"

namespace pel {
namespace {

using testing::Made;

// The training room's patterns P1 to P8, slot by slot.
const std::vector<std::vector<Made>> kTrainingPatterns(testing::kPatterns.begin(),
                                                       testing::kPatterns.begin() + 8);

// The endless room's: the gate `point`, and P2's and P3's blocks level with their gates.
std::vector<std::vector<Made>> endless_patterns() {
  // Works on a copy, so the training table keeps its own kinds and heights. Indices count from 0:
  // p[1] is P2 and p[2] is P3.
  auto p = kTrainingPatterns;
  for (auto& pattern : p)
    for (Made& m : pattern)
      if (m.kind == "pointHD") m.kind = "point";
  p[1][0].y = -150;
  p[2][0].y = -150;
  return p;
}

class SpawnTest : public testing::DirectorTest {};

TEST_F(SpawnTest, WithABestStoredTheFirstPatternFallsAtFrame100AndThePowerCheckAt200) {
  struct Case {
    const char* room;
    const char* kind;
    int first_spawn, first_power, period;
  };
  for (const Case& c : {Case{"game_playHD", "controlHD", 100, 200, 600},
                        Case{"game_play", "control", 50, 100, 400}}) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    Director& d = director(c.kind);
    long first = 0;
    // The limit of 300 frames ends the search if nothing drops; first then stays 0 and the check
    // below fails instead of the test hanging.
    while (first == 0 && rt().frame() < entered_ + 300) {
      frame();
      if (!made_in(rt().frame(), testing::kPatternKinds).empty()) first = rt().frame();
    }
    EXPECT_EQ(first - entered_, c.first_spawn);
    // Stops one frame short of the power check. In the training room the pattern fell at 100, so
    // this runs 200 - 1 - 100 = 99 frames and the timer reads 1.
    frames(int(entered_ + c.first_power - 1 - rt().frame()));
    EXPECT_EQ(d.timer(1), 1);
    frame();
    EXPECT_EQ(d.timer(1), c.period) << "the power timer re-arms itself";
    // At no points yet the slot of the last pattern decides.
    EXPECT_EQ(made_in(rt().frame(), "power").size(), d.a <= 3 ? 1u : 0u) << "slot " << d.a;
  }
}

TEST_F(SpawnTest, TheEndlessRoomStartsNoSpawnForARunThatAlreadyScored) {
  enter("game_play", {.score = 1});
  // A timer at 0 is not running. Only the spawn is held back here; the power check is armed as
  // usual.
  EXPECT_EQ(director("control").timer(0), 0);
  EXPECT_EQ(director("control").timer(1), 100);
}

TEST_F(SpawnTest, AFirstRunShowsThePromptAndLeavesTheSpawnToIt) {
  enter("game_playHD", {.highscore = std::nullopt});
  auto prompts = made_in(entered_, "pressleft");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], (Made{"pressleft", 360, 300}));
  Director& d = director("controlHD");
  EXPECT_EQ(d.timer(0), 0);
  // The early power check finds no pattern dropped yet and only re-arms.
  frames(50);
  // A timer reads its full period in the frame it fires, so exactly 600 after 50 frames means that
  // the check fired in the 50th.
  EXPECT_EQ(d.timer(1), 600);
  EXPECT_EQ(rt().count("power"), 0);
  // A second director does not show a second prompt.
  rt().create("controlHD", 0, 0);
  EXPECT_EQ(rt().count("pressleft"), 1);
}

TEST_F(SpawnTest, EachSlotDropsItsPatternAndTheUpperSlotsOnlyAbove20) {
  struct Case {
    const char* room;
    const char* kind;
    std::vector<std::vector<Made>> patterns;
  };
  for (const Case& c : {Case{"game_playHD", "controlHD", kTrainingPatterns},
                        Case{"game_play", "control", endless_patterns()}}) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    Director& d = director(c.kind);
    d.set_timer(1, 0);  // above 10 points the power check draws into the same choice
    for (int score : {20, 21}) {
      SCOPED_TRACE(score);
      game().g.score = score;
      std::map<int, int> drawn;
      // Slots are drawn at random, so many draws are needed before the count of different slots
      // below can be relied on.
      for (int i = 0; i < 200; ++i) {
        fire(d, 0);
        ++drawn[d.a];
        ASSERT_GE(d.a, 1);
        ASSERT_LE(d.a, 8);
        // Slots run from 1 to 8 and the table from 0, so slot 1 is compared with patterns[0]. The
        // two range checks above must stay fatal, or a bad slot would index outside the table.
        EXPECT_EQ(made_in(rt().frame(), testing::kPatternKinds), c.patterns[size_t(d.a - 1)])
            << "slot " << d.a;
        // Removes the blocks just dropped, so that 200 patterns do not pile up in the room.
        clear_patterns();
      }
      EXPECT_EQ(drawn.size(), score > 20 ? 8u : 4u);
      // The map is sorted, so rbegin() is the highest slot drawn. Eight different slots, none
      // below 1 and the highest 8, can only be 1 to 8; at 20 points the same reasoning gives 1 to
      // 4.
      EXPECT_EQ(drawn.rbegin()->first, score > 20 ? 8 : 4);
    }
  }
}

TEST_F(SpawnTest, TheSpawnIntervalFollowsTheScore) {
  struct Case {
    int score;
    int frames;
  };
  // Scores stand on both sides of the steps: 20 still gives 70 frames and 21 gives 58, while 100
  // gives 44 and 101 halves it to 22. The entry at 900 shows that the interval stops shrinking at
  // 14.
  const std::vector<Case> training = {
      {0, 70},   {20, 70},  {21, 58},  {30, 58},  {31, 56},  {41, 54},  {51, 52},
      {61, 50},  {71, 48},  {81, 46},  {91, 44},  {100, 44}, {101, 22}, {110, 22},
      {111, 21}, {121, 20}, {131, 18}, {141, 16}, {150, 16}, {151, 14}, {900, 14}};
  // Here the interval loses one frame per ten points from 21 on, down to 16 at 101, where it
  // stays.
  const std::vector<Case> endless = {{0, 25},   {20, 25},  {21, 24}, {31, 23}, {41, 22},
                                     {51, 21},  {61, 20},  {71, 19}, {81, 18}, {91, 17},
                                     {100, 17}, {101, 16}, {900, 16}};
  for (auto [room, kind, table] : {std::tuple{"game_playHD", "controlHD", training},
                                   std::tuple{"game_play", "control", endless}}) {
    enter(room);
    Director& d = director(kind);
    for (const Case& c : table) {
      game().g.score = c.score;
      // The firing re-arms timer 0 from the current score, so the score has to be set first and
      // the timer read before another frame counts it down.
      fire(d, 0);
      EXPECT_EQ(d.timer(0), c.frames) << room << " at " << c.score;
    }
  }
}

TEST_F(SpawnTest, TheSpawnAt10DropsItsPatternThenTheFinishMarker120FramesLater) {
  enter("game_playHD");
  Director& d = director("controlHD");
  // 9 to 11 between two spawns: 10 is never seen, and spawning goes on.
  game().g.score = 11;
  fire(d, 0);
  EXPECT_GT(d.timer(0), 0);
  EXPECT_EQ(d.timer(3), 0);

  game().g.score = 10;
  fire(d, 0);
  const long spawn = rt().frame();
  EXPECT_FALSE(made_in(spawn, testing::kPatternKinds).empty()) << "the last spawn still drops";
  EXPECT_EQ(d.timer(0), 0);
  // Stops one frame before the marker is due, so that the loop below can show 119 frames without a
  // pattern or a marker. The next single frame must bring it.
  frames(119);
  for (long f = spawn + 1; f <= rt().frame(); ++f) {
    EXPECT_TRUE(made_in(f, testing::kPatternKinds).empty()) << f;
    EXPECT_TRUE(made_in(f, "stageuparrivo").empty()) << f;
  }
  frame();
  EXPECT_EQ(made_in(rt().frame(), "stageuparrivo"), (std::vector<Made>{{"stageuparrivo", 0, 0}}));
}

TEST_F(SpawnTest, TheEndlessRoomPausesAtItsStageUpPoints) {
  enter("game_play");
  Director& d = director("control");
  for (int score : {7, 8, 9, 18, 78, 86, 87, 88, 97, 98}) {
    // The pause needs the exact score: 7 and 9 spawn on, 8 does not. After 78 the sampled points
    // move from eights to sevens, so 87 and 97 pause while 88 and 98 do not.
    const bool pauses = score == 8 || score == 18 || score == 78 || score == 87 || score == 97;
    game().g.score = score;
    fire(d, 0);
    EXPECT_EQ(d.timer(0) == 0, pauses) << score;
    if (pauses) {
      EXPECT_EQ(d.timer(1), 200) << score;
      EXPECT_EQ(d.timer(2), 50) << score;
    }
    // Disarms the marker, so that one score's pause does not run on into the checks of the next.
    d.set_timer(2, 0);
  }

  // One pause: the marker 50 frames after the point, spawning again 50 frames after that.
  game().g.score = 28;
  fire(d, 0);
  const long point = rt().frame();
  // Moves off the pause point; at 28 the spawn that ends the pause would start another one and a
  // second marker would follow.
  game().g.score = 29;
  frames(150);
  std::vector<long> markers, spawns;
  // Walks back through the record of made instances and notes each hit as a distance from the
  // pause, so 50 and 100 can be compared directly.
  for (long f = point + 1; f <= rt().frame(); ++f) {
    if (!made_in(f, "stageup").empty()) markers.push_back(f - point);
    if (!made_in(f, testing::kPatternKinds).empty()) spawns.push_back(f - point);
  }
  EXPECT_EQ(markers, std::vector<long>{50});
  ASSERT_FALSE(spawns.empty());
  EXPECT_EQ(spawns[0], 100);
  EXPECT_EQ(made_in(point + 50, "stageup"), (std::vector<Made>{{"stageup", 0, 0}}));
}

TEST_F(SpawnTest, TheTrainingStageUpArmedFromOutsideGivesOneMarker) {
  enter("game_playHD");
  Director& d = director("controlHD");
  // Clears the spawn armed on entry, leaving the one that the stage-up arms as the only spawn in
  // the next 100 frames.
  d.set_timer(0, 0);
  fire(d, 2);
  EXPECT_EQ(made_in(rt().frame(), "stageupHD1"), (std::vector<Made>{{"stageupHD1", 0, 0}}));
  EXPECT_EQ(d.timer(0), 100);
  frames(100);
  EXPECT_FALSE(made_in(rt().frame(), testing::kPatternKinds).empty());
  EXPECT_EQ(made_in(rt().frame(), "stageupHD1").size(), 0u) << "the spawn cancels the marker";
  EXPECT_EQ(d.timer(2), 0);
}

TEST_F(SpawnTest, ThePowerCheckFollowsTheLastSlotUpTo10PointsAndDrawsAbove) {
  struct Case {
    const char* room;
    const char* kind;
    std::vector<Made> spots;
  };
  for (const Case& c : {Case{"game_playHD",
                             "controlHD",
                             {{"power", 360, -100}, {"power", 360, -200}, {"power", 360, -50}}},
                        Case{"game_play",
                             "control",
                             {{"power", 150, -100}, {"power", 400, -200}, {"power", 600, -50}}}}) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    Director& d = director(c.kind);
    game().g.score = 10;
    for (int a = 0; a <= 8; ++a) {
      // Sets the slot by hand in place of a dropped pattern. 0 stands for no pattern yet, and 4 to
      // 8 are slots that bring no power.
      d.a = a;
      fire(d, 1);
      auto made = made_in(rt().frame(), "power");
      if (a >= 1 && a <= 3)
        EXPECT_EQ(made, std::vector<Made>{c.spots[size_t(a - 1)]}) << "slot " << a;
      else
        EXPECT_TRUE(made.empty()) << "slot " << a;
      EXPECT_EQ(d.a, a) << "not drawn at 10 points";
    }
    game().g.score = 11;
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
      // 7 lies outside the power slots, so a value from 1 to 3 afterwards proves that the check
      // drew a new one instead of using the last pattern's.
      d.a = 7;
      fire(d, 1);
      ASSERT_GE(d.a, 1);
      ASSERT_LE(d.a, 3);
      drawn.insert(d.a);
      EXPECT_EQ(made_in(rt().frame(), "power"), std::vector<Made>{c.spots[size_t(d.a - 1)]});
    }
    // All three spots must turn up within the 40 draws, so the draw is not stuck on one of them.
    EXPECT_EQ(drawn.size(), 3u);
  }
}

}  // namespace
}  // namespace pel
