// Speed lines: one or two every 2 to 5 frames for the life of the room, falling fast and gone
// once they have left it.
#include <gtest/gtest.h>

#include <cmath>

#include "directors/director_fixture.h"
#include "players/freeze.h"

namespace pel {
namespace {

class LinerTest : public testing::DirectorTest {};

TEST_F(LinerTest, LinesKeepComingThroughTheFreezeAndTheFinishAndLeaveTheRoom) {
  enter("game_playHD");
  std::set<int> speeds;
  std::set<int> widths;  // tenths of the picture's width
  std::vector<long> firings;
  int singles = 0, doubles = 0;
  // Steps n frames and tallies what each one made. It is called before the finish, after it and
  // after the freeze with the same counters, so the checks below cover one unbroken stream. A
  // failed ASSERT_LE leaves only this lambda, not the test.
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frame();
      const long f = rt().frame();
      const int made = int(made_in(f, "liner").size());
      if (made > 0) firings.push_back(f);
      ASSERT_LE(made, 2);
      singles += made == 1;
      doubles += made == 2;
      rt().each("liner", [&](Instance& l) {
        if (l.yprevious == 0 && l.y > 0) {  // made this frame, moved once since
          speeds.insert(int(l.vspeed));
          // Scales are binary fractions, so a product meant as 3 may come out just under it.
          // Rounding keeps such a width from being filed as 2.
          widths.insert(int(std::lround(l.image_xscale * 10)));
          EXPECT_EQ(l.x, std::floor(l.x));
          EXPECT_GE(l.x, 0);
          EXPECT_LE(l.x, 720);
        }
        EXPECT_LT(l.y, 1280 + 50) << "a line goes once it has left the room";
      });
    }
  };
  run(200);
  game().g.score = 10;
  // At 10 points the spawn that fires next frame is the last, and the finish marker follows 120
  // frames later, well inside the next 200.
  director("controlHD").set_timer(0, 1);
  run(200);
  ASSERT_EQ(occurrences("\"kind\":\"stageuparrivo\""), 1) << "finished";
  freeze_room(rt());
  stop_room_director(rt());
  run(200);

  ASSERT_FALSE(firings.empty());
  EXPECT_EQ(firings.front() - entered_, 3);
  for (size_t i = 1; i < firings.size(); ++i) {
    EXPECT_GE(firings[i] - firings[i - 1], 2);
    EXPECT_LE(firings[i] - firings[i - 1], 5);
  }
  // With gaps of at most 5 frames, a running stream must have fired within the last 5.
  EXPECT_GT(firings.back(), rt().frame() - 6) << "still coming after the freeze";
  EXPECT_GT(singles, 20);
  EXPECT_GT(doubles, 20);
  EXPECT_EQ(speeds, (std::set<int>{30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50}));
  EXPECT_EQ(widths, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(LinerTest, TheEndlessRoomHasNone) {
  enter("game_play");
  frames(60);
  EXPECT_EQ(occurrences("\"kind\":\"liner\""), 0);
}

}  // namespace
}  // namespace pel
