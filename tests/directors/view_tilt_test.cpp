// The view tilts: to one side and back as the score passes the tilt's points, one degree a
// frame, or a tremble of up to a degree every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "directors/director_fixture.h"
#include "support/backdrop_counter.h"

namespace pel {
namespace {

class ViewTiltTest : public testing::DirectorTest {
 protected:
  // Runs `hold` frames at each score in turn and keeps the view's angle after every frame.
  std::vector<double> angles_through(const std::vector<int>& scores, int hold) {
    std::vector<double> out;
    for (int s : scores) {
      game().g.score = s;
      for (int i = 0; i < hold; ++i) {
        frame();
        out.push_back(rt().view().angle);
      }
    }
    return out;
  }
  // The angles the view rests at, in order (each held for a while).
  static std::vector<double> rests(const std::vector<double>& angles) {
    std::vector<double> out;
    for (size_t i = 0; i + 1 < angles.size(); ++i)
      if (angles[i] == angles[i + 1] && (out.empty() || out.back() != angles[i]))
        out.push_back(angles[i]);
    return out;
  }
};

TEST_F(ViewTiltTest, ATiltTurnsToItsSideAndBackAsThePointsPass) {
  struct Case {
    const char* kind;
    std::vector<double> rests;
  };
  for (const Case& c :
       {Case{"rotazione1", {0, 20, 0, -20, 0}}, Case{"rotazione11", {0, 30, 0, -40, 0}}}) {
    SCOPED_TRACE(c.kind);
    enter("game_playHD");
    rt().create(c.kind, 0, 0);
    std::vector<int> scores;
    for (int s = 0; s <= 32; ++s) scores.push_back(s);
    const std::vector<double> a = angles_through(scores, 50);
    EXPECT_EQ(rests(a), c.rests);
    for (size_t i = 1; i < a.size(); ++i) ASSERT_LE(std::abs(a[i] - a[i - 1]), 1) << "frame " << i;
  }
}

TEST_F(ViewTiltTest, TheTurnStartsFiveFramesAfterTheScoreHasMovedOn) {
  enter("game_playHD");
  rt().create("rotazione1", 0, 0);
  game().g.score = 6;
  frames(30);
  EXPECT_EQ(rt().view().angle, 0) << "a score held at its point never fires";
  game().g.score = 7;
  const std::vector<double> a = angles_through({7}, 30);
  EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 6), (std::vector<double>{0, 0, 0, 0, 1, 2}));
  // One degree a frame, 20 frames to the full tilt.
  EXPECT_EQ(a[22], 19);
  EXPECT_EQ(a[23], 20);
  EXPECT_EQ(a.back(), 20);
}

TEST_F(ViewTiltTest, AScoreThatSkipsAPointPutsTheTiltOutOfStep) {
  enter("game_playHD");
  rt().create("rotazione1", 0, 0);
  const std::vector<double> a = angles_through({5, 7, 8, 9, 10, 11, 12, 16, 17, 20, 21}, 50);
  // 6 is never seen: 10 tilts instead of levelling, 16 levels, 20 tilts the other way.
  EXPECT_EQ(rests(a), (std::vector<double>{0, 20, 0, -20}));
}

TEST_F(ViewTiltTest, TheTrembleNeverSettles) {
  enter("game_playHD");
  rt().create("rotazione", 0, 0);
  std::set<double> seen;
  int changes = 0;
  double last = rt().view().angle;
  for (int i = 0; i < 300; ++i) {
    game().g.score = i % 40;
    frame();
    seen.insert(rt().view().angle);
    changes += rt().view().angle != last;
    last = rt().view().angle;
  }
  EXPECT_EQ(seen, (std::set<double>{-1, -0.5, 0, 0.5, 1}));
  EXPECT_GT(changes, 150);
}

TEST_F(ViewTiltTest, ATurnedViewSeesTheBackdropMirroredBeyondTheRoom) {
  testing::BackdropCounter canvas;
  enter("game_playHD", {.canvas = &canvas});
  frame();
  EXPECT_EQ(canvas.copies, 1) << "a straight view sees the room alone";
  rt().create("rotazione1", 0, 0);
  game().g.score = 6;
  frame();
  game().g.score = 7;
  frames(10);
  ASSERT_NE(rt().view().angle, 0);
  EXPECT_EQ(canvas.copies, 9);
}

TEST_F(ViewTiltTest, TiltedLevelsHoldTheirTilt) {
  for (auto [room, kind] : {std::pair{"game_playHD4", "rotazione1"},
                            {"game_playHD12", "rotazione11"},
                            {"game_playHD24", "rotazione"}}) {
    enter(room);
    EXPECT_EQ(rt().count(kind), 1) << room;
  }
}

}  // namespace
}  // namespace pel
