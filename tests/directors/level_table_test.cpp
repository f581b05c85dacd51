// The twenty-five level directors against the level table: speed and its change, theme, start,
// pickups, speed lines, intervals, bands, pauses and finish, each observed on a running room.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "directors/director_fixture.h"
#include "directors/expected_patterns.h"

namespace pel {
namespace {

using testing::kPatterns;
using testing::Made;

// Holds the expected behaviour of twenty-five levels as data and runs each level's director
// against its row. Every test enters a level in a fresh session, sets the score, fires a director
// timer for one frame and reads back timers, globals and the trace. What a spawn created is turned
// into a pattern number through kPatterns, so the bands can be compared as sets of numbers. Timer
// 0 drives spawning, 1 the pickup check, 2 the stage-up pause and 3 the finish.
std::set<std::string> pattern_kinds() {
  std::set<std::string> k;
  for (const auto& p : kPatterns)
    for (const Made& m : p) k.insert(m.kind);
  return k;
}

// The pattern number of what one spawn made; 0 when it matches none.
int pattern_number(const std::vector<Made>& made) {
  // Compares kinds, positions and order. No two rows are equal, so the first match is the only
  // one.
  for (size_t i = 0; i < kPatterns.size(); ++i)
    if (kPatterns[i] == made) return int(i) + 1;
  // No band contains 0, so an unknown or incomplete drop makes the band comparison fail.
  return 0;
}

// Intervals by the columns of the level table: at 20 or less, then above 20, 30, ..., 150.
using Column = std::vector<int>;
// Each column needs all 15 entries, since interval_of indexes up to 14. The columns differ only in
// their first ten entries; above 110 points they all run 21, 20, 18, 16, 14.
const Column kL1 = {60, 38, 36, 34, 32, 30, 28, 26, 24, 22, 21, 20, 18, 16, 14};
const Column kL2 = {60, 48, 46, 34, 32, 30, 28, 26, 24, 22, 21, 20, 18, 16, 14};
const Column kL3 = {60, 48, 46, 44, 42, 30, 28, 26, 24, 22, 21, 20, 18, 16, 14};
const Column kL4 = {60, 48, 46, 44, 32, 30, 28, 26, 24, 22, 21, 20, 18, 16, 14};
const Column kL11 = {50, 48, 46, 44, 42, 40, 38, 36, 24, 22, 21, 20, 18, 16, 14};
const Column kL21 = {40, 38, 36, 34, 32, 30, 28, 26, 24, 22, 21, 20, 18, 16, 14};
const Column kL25 = {50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 21, 20, 18, 16, 14};

int interval_of(const Column& c, int score) {
  int row = 0;
  // The last limit passed picks the row. A score of 45 is above 20, 30 and 40, so the row is (40 -
  // 10) / 10 = 3 and kL1 gives 34. A score of exactly 20 stays in row 0.
  for (int above = 20; above <= 150; above += 10)
    if (score > above) row = (above - 10) / 10;
  return c[size_t(row)];
}

// What holds back the first spawn: a prompt when no best is stored, a hint even when one is, or
// nothing.
enum Start { kPromptFirstRun, kHint, kAtOnce };
struct Test {
  char op = 0;  // '=' equal to, '>' at least, 0 none
  int score = 0;
  // With '=' the test holds at one score only: {'=', 10} is false again at 11, and spawning then
  // goes on. {'>', 20} holds at 20 and everything above. An empty test never holds.
  bool holds(int s) const { return op == '=' ? s == score : op == '>' && s >= score; }
};

// Rows are filled by position, so a new or moved field means changing every row of kLevels.
// changed_to counts only once change holds, and intervals points to one of the shared columns
// above.
struct Level {
  int n;
  double vspeed;
  Test change;
  double changed_to;
  int theme;  // in effect, entered after a room that left theme 0
  Start start;
  bool power, lines;
  const Column* intervals;
  // The threshold itself still belongs to the lower band.
  int threshold;
  std::set<int> lower, upper;  // the patterns each band drops
  std::set<int> stage_up;
  Test finish;
};

// clang-format off
const std::vector<Level> kLevels = {
    // n, vspeed, speed change, changed to, theme in effect, start, pickups, lines, intervals,
    //   band threshold, lower band, upper band, stage-up points, finish
    {1, 15, {}, 0, 0, kPromptFirstRun, false, false, &kL1,
        20, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {}, {'=', 10}},
    {2, 16, {}, 0, 2, kPromptFirstRun, true, true, &kL2,
        20, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, {10}, {'>', 20}},
    {3, 17, {}, 0, 1, kPromptFirstRun, true, false, &kL3,
        20, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}, {10}, {'>', 20}},
    {4, 18, {}, 0, 2, kPromptFirstRun, true, true, &kL4,
        20, {2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8}, {10}, {'>', 20}},
    {5, 18, {}, 0, 3, kPromptFirstRun, true, false, &kL4,
        20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, {'=', 10}},
    {6, 18, {}, 0, 2, kPromptFirstRun, true, true, &kL3,
        20, {1, 2, 3, 6, 8, 11, 12}, {1, 2, 3, 6, 8, 11, 12}, {}, {'=', 10}},
    {7, 19, {'>', 10}, 21, 1, kHint, false, true, &kL4,
        20, {22, 23, 24, 25}, {22, 23, 24, 25}, {10}, {'>', 20}},
    {8, 23, {}, 0, 1, kAtOnce, false, true, &kL4,
        20, {22, 23, 24, 25}, {1, 8, 22, 23, 24, 25}, {10}, {'>', 20}},
    {9, 25, {}, 0, 3, kAtOnce, false, true, &kL4,
        50, {22, 23, 24}, {22, 23, 24}, {10}, {'=', 30}},
    {10, 26, {}, 0, 0, kAtOnce, false, true, &kL4,
        50, {22, 23, 24}, {22, 23, 24}, {20}, {'=', 40}},
    {11, 18, {}, 0, 3, kAtOnce, false, true, &kL11,
        20, {1, 2, 3, 9, 24}, {2, 3, 6, 7, 8, 9, 10, 24}, {10}, {'=', 30}},
    {12, 19, {}, 0, 3, kAtOnce, false, true, &kL11,
        20, {1, 2, 3, 9, 24}, {2, 3, 6, 7, 8, 9, 10, 24}, {10, 30}, {'=', 40}},
    {13, 19, {'=', 25}, 22, 3, kAtOnce, false, true, &kL11,
        20, {1, 2, 3, 9, 24}, {2, 3, 6, 7, 8, 9, 10, 24}, {10, 30}, {'=', 40}},
    {14, 28, {'=', 15}, 32, 3, kAtOnce, false, true, &kL11,
        20, {22, 23, 24, 25}, {22, 24, 25}, {10}, {'=', 30}},
    {15, 20, {'=', 15}, 26, 2, kAtOnce, false, true, &kL11,
        20, {22, 23, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {20}, {'=', 40}},
    {16, 21, {}, 0, 1, kAtOnce, false, true, &kL11,
        20, {22, 23, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {10}, {'=', 40}},
    {17, 20, {'=', 20}, 28, 0, kAtOnce, false, true, &kL11,
        20, {2, 6, 7, 8, 10, 22, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {10}, {'=', 40}},
    {18, 22, {'=', 20}, 24, 1, kAtOnce, false, true, &kL11,
        20, {2, 6, 7, 8, 10, 22, 23, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {10}, {'=', 40}},
    {19, 20, {'=', 20}, 25, 3, kAtOnce, false, true, &kL11,
        20, {2, 6, 7, 8, 10, 22, 23, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {10}, {'=', 40}},
    {20, 21, {'=', 20}, 24, 3, kAtOnce, false, true, &kL11,
        20, {2, 6, 7, 8, 10, 22, 23, 24, 25}, {2, 6, 7, 8, 10, 22, 24, 25}, {10}, {'=', 40}},
    {21, 23, {'=', 20}, 24, 3, kAtOnce, false, true, &kL21,
        20, {13, 14, 15, 16}, {14, 15, 16}, {10, 30, 60}, {'=', 70}},
    {22, 22, {'=', 20}, 25, 3, kAtOnce, false, true, &kL21,
        20, {13, 14, 15, 17, 18, 19}, {14, 15, 17, 18, 19}, {10}, {'=', 40}},
    {23, 21, {'=', 20}, 23, 3, kAtOnce, false, true, &kL21,
        20, {10, 13, 14, 15, 17, 18, 19, 20, 21}, {10, 14, 15, 17, 18, 19, 20, 21}, {10, 30}, {'=', 60}},
    {24, 22, {'=', 20}, 23, 3, kAtOnce, false, true, &kL21,
        20, {10, 13, 14, 15, 17, 18, 19, 20, 21}, {10, 14, 15, 17, 18, 19, 20, 21}, {10}, {'=', 80}},
    {25, 25, {'=', 20}, 23, 3, kAtOnce, false, true, &kL25,
        20, {10, 13, 14, 15, 17, 18, 19, 20, 21}, {10, 14, 15, 17, 18, 19, 20, 21}, {10}, {'=', 100}},
};
// clang-format on

class LevelTableTest : public testing::DirectorTest {
 protected:
  Director& enter_level(const Level& l, testing::DirectorTest::Entry e = {}) {
    enter("game_playHD" + std::to_string(l.n), e);
    return director("controlHD" + std::to_string(l.n));
  }
  // What one spawn at `score` drops, as a pattern number; the made instances are then removed.
  int spawn_at(Director& d, int score) {
    // Setting timer 0 forces a spawn even where the level has paused or finished, so callers can
    // go on to any score.
    game().g.score = score;
    fire(d, 0);
    const int p = pattern_number(made_in(rt().frame(), pattern_kinds()));
    // Uses the kinds of kPatterns rather than clear_patterns(), whose list lacks some of them,
    // such as collision_5 and collision_S.
    for (const std::string& k : pattern_kinds())
      rt().each(k, [&](Instance& in) { rt().destroy(in); });
    return p;
  }
};

TEST_F(LevelTableTest, EachLevelStartsWithItsSpeedThemeStartPickupsAndLines) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE("level " + std::to_string(l.n));
    Director& d = enter_level(l);
    EXPECT_EQ(game().g.vspeed, l.vspeed);
    EXPECT_EQ(game().g.colore, l.theme);
    EXPECT_EQ(game().g.livellos, l.n);
    EXPECT_EQ(game().g.roomname, rt().room());
    // With a best already stored only the coin hint holds the first spawn back.
    EXPECT_EQ(rt().exists("sologialli"), l.start == kHint);
    EXPECT_FALSE(rt().exists("pressleft"));
    EXPECT_EQ(d.timer(0), l.start == kHint ? 0 : 100);
    EXPECT_EQ(d.timer(1), l.start == kHint ? 0 : 200);
    frames(30);
    EXPECT_EQ(rt().exists("liner"), l.lines);
    // Above 10 points every power check drops a pickup, in the levels that have them.
    game().g.score = 11;
    // Thirty checks give each of the three spots ample chance to come up. With the 30 frames
    // before, they end 60 frames after entry, ahead of the first spawn at 100. Levels without
    // pickups must leave the set empty, though their timer is set to 600 again all the same.
    std::set<double> spots;
    for (int i = 0; i < 30; ++i) {
      fire(d, 1);
      EXPECT_EQ(d.timer(1), 600);
      for (const Made& m : made_in(rt().frame(), "power")) spots.insert(m.x);
    }
    const std::set<double> expected =
        l.power ? std::set<double>{150, 400, 600} : std::set<double>{};
    EXPECT_EQ(spots, expected);
  }
}

TEST_F(LevelTableTest, AFirstRunShowsThePromptsInLevelsOneToSixAndTheHintInSeven) {
  for (const Level& l : kLevels) {
    // Level 8 is included as the first that starts at once, whether or not a best is stored.
    if (l.n > 8) break;
    SCOPED_TRACE("level " + std::to_string(l.n));
    Director& d = enter_level(l, {.highscore = std::nullopt});
    EXPECT_EQ(rt().exists("pressleft"), l.start == kPromptFirstRun);
    EXPECT_EQ(rt().exists("sologialli"), l.start == kHint);
    EXPECT_EQ(d.timer(0), l.start == kAtOnce ? 100 : 0);
  }
}

TEST_F(LevelTableTest, SpawnsFollowTheIntervalsPausesFinishAndSpeedChange) {
  // The scores must rise, because a speed change carries over to later ones, and must include
  // every exact score named in the table, or an '=' test would never be met. They also reach each
  // of the 15 interval rows.
  const std::vector<int> scores = {0,  5,  10, 14, 15, 16, 19, 20,  21,  25,  30,  35,  40,  45, 55,
                                   60, 65, 70, 75, 80, 85, 95, 100, 105, 115, 125, 135, 145, 155};
  for (const Level& l : kLevels) {
    SCOPED_TRACE("level " + std::to_string(l.n));
    Director& d = enter_level(l);
    double vspeed = l.vspeed;
    for (int score : scores) {
      SCOPED_TRACE("score " + std::to_string(score));
      // A pause or finish at the previous score leaves these timers running, which would spoil the
      // zero checks below.
      d.set_timer(2, 0);
      d.set_timer(3, 0);
      spawn_at(d, score);
      const bool finishes = l.finish.holds(score), pauses = l.stage_up.count(score) > 0;
      if (finishes) {
        EXPECT_EQ(d.timer(0), 0);
        EXPECT_EQ(d.timer(3), 120);
      } else if (pauses) {
        EXPECT_EQ(d.timer(0), 0);
        EXPECT_EQ(d.timer(2), 100);
        EXPECT_EQ(d.timer(1), 400);
      } else {
        EXPECT_EQ(d.timer(0), interval_of(*l.intervals, score));
        EXPECT_EQ(d.timer(2), 0);
        EXPECT_EQ(d.timer(3), 0);
      }
      // Independent of the branches above: level 7 at 10 points both pauses and goes from 19 to
      // 21. The new speed then stays, as in level 13, which changes at exactly 25 and still falls
      // at 22 when the score is 30.
      if (l.change.holds(score)) vspeed = l.changed_to;
      EXPECT_EQ(game().g.vspeed, vspeed);
    }
  }
}

TEST_F(LevelTableTest, PatternsComeOnlyFromTheBandOfTheScore) {
  for (const Level& l : kLevels) {
    SCOPED_TRACE("level " + std::to_string(l.n));
    Director& d = enter_level(l);
    // Entry arms the pickup check at 200, which would come due within the 320 one-frame spawns
    // below.
    d.set_timer(1, 0);
    for (bool upper : {false, true}) {
      const int score = upper ? l.threshold + 1 : l.threshold;
      std::set<int> seen;
      // The largest band has ten patterns. If they are equally likely, the chance of missing a
      // given one in 160 draws is 0.9^160, about 5 in 100 million.
      for (int i = 0; i < 160; ++i) seen.insert(spawn_at(d, score));
      // Equality works both ways: a pattern from outside the band fails, and so does one that
      // never came.
      EXPECT_EQ(seen, upper ? l.upper : l.lower) << (upper ? "upper" : "lower") << " band";
    }
  }
}

TEST_F(LevelTableTest, AStageUpPointGivesOneMarkerAndSpawningAgain200FramesLater) {
  // Level 21 pauses three times before its finish at 70.
  const Level& l = kLevels[20];
  Director& d = enter_level(l);
  for (int point : {10, 30, 60}) {
    SCOPED_TRACE(point);
    spawn_at(d, point);
    const long at = rt().frame();
    // Moves the score off the stage-up point, so that the spawn ending the pause does not start
    // another one.
    game().g.score = point + 1;
    std::vector<long> markers, spawns;
    // Watches offsets 1 to 200 inclusive. The pause has two legs of 100 frames, the first ending
    // in the marker and the second in the spawn, and the exact lists also rule out extras in
    // between.
    while (rt().frame() < at + 200) {
      frame();
      if (!made_in(rt().frame(), "stageupHD1").empty()) markers.push_back(rt().frame() - at);
      if (!made_in(rt().frame(), pattern_kinds()).empty()) spawns.push_back(rt().frame() - at);
    }
    EXPECT_EQ(markers, std::vector<long>{100});
    EXPECT_EQ(spawns, std::vector<long>{200});
  }
  spawn_at(d, 70);
  // The finish set timer 3 to 120, so the arrival marker is due in the last of these frames.
  frames(120);
  EXPECT_EQ(made_in(rt().frame(), "stageuparrivo"), (std::vector<Made>{{"stageuparrivo", 0, 0}}));
}

}  // namespace
}  // namespace pel
