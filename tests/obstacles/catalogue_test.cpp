// The rest of the catalogue: the kinds the squares die on without naming them, the opening
// pair, the sideways kinds against their walls, the barrier's pace and the floating gem.
#include <gtest/gtest.h>

#include "obstacles/obstacle_fixture.h"
#include "obstacles/sliding_half.h"
#include "players/freeze.h"

namespace pel {
namespace {

using testing::count_containing;

class CatalogueTest : public testing::ObstacleTest {};

const char* const kUnnamed[] = {
    "collision_1big174", "collision_sq1",  "collision_sq2",  "collision_sq19", "collision_sq3",
    "collision_sq14",    "collision_sq17", "collision_sq31", "collision_5",    "collision_sx",
    "collision_dx",      "collision_CSX",  "collision_CDX",  "d_left1",        "d_right1"};

TEST_F(CatalogueTest, EveryFallingKindKillsThePairAndShattersUnderThePowerForm) {
  for (const char* kind : kUnnamed) {
    SCOPED_TRACE(kind);
    start("game_playHD");
    Instance& left = the("player_left");
    // The obstacle is set 40 units below the left square's position, close enough to be in contact
    // in the very next frame.
    place(kind, left.x, left.y + 40);
    frame();
    // Both squares die although the obstacle was placed on the left one.
    EXPECT_EQ(rt().count("player_b_last0"), 2);
    EXPECT_FALSE(rt().exists("player_left"));
    TearDown();
    save_dir_.clear();

    start("game_playHD");
    // The key goes straight to the square's handler, without passing through an input frame.
    the("player_left").on_key_pressed(Key::kQ);
    frame();
    Instance& power = the("power_pleft");
    place(kind, power.x, power.y + 40);
    frame();
    EXPECT_EQ(rt().count(kind), 0);
    EXPECT_GT(rt().count("particle"), 0);
    EXPECT_EQ(count_containing(trace_lines_of_frame(rt().frame()), "\"name\":\"object_blast\""), 1);
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(CatalogueTest, TheOpeningPairOpensOutBelow300AndTheLeftHalfSlamsOnce) {
  start_empty();
  Instance& left = drop("d_left1", 388, -185);
  // The halves start 60 units apart in height, so they cross the line at different times and each
  // must go by its own y.
  Instance& right = drop("d_right1", 381, -125);
  int slams = 0;
  for (int f = 1; f <= 60; ++f) {
    const double lx = left.x, rx = right.x, ly = left.y, ry = right.y;
    frame();
    // The height before the frame decides whether a half moves. The left one has 248 units to go
    // and needs 20 moves, the last cut short by the limit at 140; the right one has 197 and needs
    // 16.
    EXPECT_EQ(left.x, ly > 300 ? std::max(140.0, lx - 12.5) : lx) << f;
    EXPECT_EQ(right.x, ry > 300 ? std::min(578.0, rx + 12.5) : rx) << f;
    slams += count_containing(trace_lines_of_frame(rt().frame()),
                              "\"name\":\"object_closed\",\"priority\":10");
  }
  EXPECT_EQ(left.x, 140);
  EXPECT_EQ(right.x, 578);
  // The sum covers all 60 frames, so a half resting at its limit must not sound again.
  EXPECT_EQ(slams, 1);
  // The left half stays until it is well below the room.
  while (rt().find(left.id()) && left.y <= 1300) frame();
  EXPECT_FALSE(rt().exists("d_right1"));
  EXPECT_GT(left.y, 1300);
}

TEST_F(CatalogueTest, SidewaysKindsVeerAtTheirLineAndStopAgainstTheirWall) {
  struct Case {
    const char* kind;
    const char* wall;
    double wall_x;
    double line;
    int direction;
  };
  for (Case c : {Case{"collision_sx", "side_wall", 0, 420, -1},
                 Case{"collision_dx", "side_Wallrihgt", 708, 400, +1}}) {
    for (bool with_wall : {true, false}) {
      SCOPED_TRACE(std::string(c.kind) + (with_wall ? " with its wall" : " without"));
      start_empty();
      if (with_wall) rt().create(c.wall, c.wall_x, 0);
      game().g.score = 35;  // falls at 18 until the line, then at the room's 15
      Instance& s = drop(c.kind, 360, -100);
      const InstanceId id = s.id();
      EXPECT_EQ(s.vspeed, 18);
      bool veered = false;
      double last_x = s.x, last_bottom = 0;
      bool at_wall = false;
      // The limit of 120 frames ends the loop if the piece never leaves; the checks after it then
      // fail.
      for (int f = 0; f < 120 && rt().find(id); ++f) {
        const double y = s.y, x = s.x;
        frame();
        // The piece may have been removed during the frame, so it is looked up by id before its
        // reference is used again.
        if (!rt().find(id)) break;
        // The comparison uses the height before the move: a piece exactly on its line still falls
        // straight for that frame.
        if (y <= c.line) {
          EXPECT_EQ(s.x, x);
          EXPECT_EQ(s.y, y + 18);
        } else {
          veered = true;
          EXPECT_EQ(s.y, y + 15) << "the room's speed, without the bonus";
          if (with_wall) {
            EXPECT_TRUE(rt().free_at(s, 0, 0, c.wall)) << "never into its wall";
          }
          // The piece is at rest when its own place is free but one unit further towards the wall
          // is not.
          at_wall = at_wall || (with_wall && !rt().free_at(s, c.direction, 0, c.wall));
          last_bottom = rt().bounds_of(s).bottom;
        }
        last_x = s.x;
      }
      EXPECT_TRUE(veered);
      if (with_wall) {
        EXPECT_FALSE(rt().find(id)) << "it falls on along the wall and out at the bottom";
        EXPECT_TRUE(at_wall) << "it came to rest against its wall, at x " << last_x;
      } else {
        EXPECT_FALSE(rt().find(id)) << "it leaves the room at the side";
        // Its last lower edge was still above the bottom of the room, so it can only have gone out
        // sideways.
        EXPECT_LT(last_bottom, 1280);
      }
      TearDown();
      save_dir_.clear();
    }
  }
}

TEST_F(CatalogueTest, InAFrozenRoomASidewaysKindPastItsLineMovesOnAndOneAboveHangs) {
  start_empty();
  // The line for this kind is at 420, so 430 is just past it and 100 well above.
  Instance& past = drop("collision_sx", 360, 430);
  Instance& above = drop("collision_sx", 360, 100);
  // One frame runs before the freeze, so both pieces have taken a normal step when the room stops.
  frame();
  freeze_room(rt());
  const double px = past.x, ay = above.y;
  frame();
  EXPECT_EQ(past.x, px - 15);
  EXPECT_EQ(above.y, ay);
}

TEST_F(CatalogueTest, TheBarrierRunsAtHalfAnImageAFrameAndTheSquareKindTurnsAndGlows) {
  start_empty();
  Instance& barrier = place("collision_CSX", 360, 300);
  Instance& square = place("collision_sq19", 360, 600);
  // Six frames at half an image give 3, and an angle of 48 means 8 degrees a frame.
  frames(6);
  EXPECT_DOUBLE_EQ(barrier.image_index, 3);
  EXPECT_EQ(square.image_angle, 48);
  EXPECT_EQ(rt().count("playerparticle1"), 6) << "one spark a frame from the square's centre";
}

TEST_F(CatalogueTest, TheGemFloatsBetweenItsMarks) {
  start_empty();
  rt().create("object106", 360, 300);
  rt().create("object1061", 360, 500);
  Instance& gem = drop("object105", 360, 400);
  double low = gem.y, high = gem.y;
  for (int f = 0; f < 600; ++f) {
    // y grows downwards, so the lowest place reached is the largest y and the highest the
    // smallest.
    frame();
    low = std::max(low, gem.y);
    high = std::min(high, gem.y);
    ASSERT_EQ(std::abs(gem.vspeed), 1);
  }
  // The marks are at 300 and 500. The gem has to turn before its own y reaches either of them, yet
  // come within 60 units of both.
  EXPECT_GT(low, 440);
  EXPECT_LT(low, 500);
  EXPECT_LT(high, 360);
  EXPECT_GT(high, 300);
}

}  // namespace
}  // namespace pel
