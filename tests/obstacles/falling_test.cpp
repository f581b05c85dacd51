// The frame all obstacles share: speed fixed at creation, theme image, leaving the room.
#include <gtest/gtest.h>

#include <cmath>

#include "obstacles/falling_obstacle.h"
#include "obstacles/obstacle_fixture.h"

namespace pel {
namespace {

class FallingTest : public testing::ObstacleTest {};

TEST_F(FallingTest, SpeedGainsOneUnitPerTenPointsStrictlyPassedUpToAHundred) {
  start_empty();
  struct Case {
    int score;
    double speed;
  };
  // The bonus steps up one point after each ten: 20 still gives 16 and 21 gives 17. It stops at
  // ten units, so 101 and 5000 both give 25.
  for (Case c : {Case{0, 15}, Case{10, 15}, Case{11, 16}, Case{20, 16}, Case{21, 17}, Case{100, 24},
                 Case{101, 25}, Case{5000, 25}}) {
    game().g.score = c.score;
    // Speed is read straight after creation, with no frame run, so the value must already be set
    // when the instance is made.
    for (const char* kind :
         {"collision_1", "collision_2big", "collision_4", "d_left", "obstacle_left_anim"})
      EXPECT_EQ(drop(kind, 360, -100).vspeed, c.speed) << kind << " at score " << c.score;
  }
}

TEST_F(FallingTest, KeepsItsSpeedWhenTheScoreAndRoomSpeedChange) {
  start_empty();
  game().g.score = 9;
  Instance& early = drop("collision_2", 568, -103);
  // Both changes come after the obstacle was made and must not reach it: three frames at its own
  // 15 units add exactly 45.
  game().g.score = 50;
  game().g.vspeed = 30;
  const double y0 = early.y;
  frames(3);
  EXPECT_EQ(early.vspeed, 15);
  EXPECT_EQ(early.y, y0 + 45);
  EXPECT_EQ(early.hspeed, 0);
}

TEST_F(FallingTest, ThemedKindsHoldTheThemeImage) {
  start_empty();
  game().g.colore = 2;
  for (const char* kind : {"collision_1", "collision_2", "collision_1big", "collision_2big",
                           "collision_3", "collision_4", "d_left", "d_right"}) {
    Instance& in = drop(kind, 360, -100);
    // Several frames are run because an image that merely started at 2 would have moved on by
    // then.
    frames(5);
    EXPECT_EQ(in.image_index, 2) << kind;
    EXPECT_EQ(in.image_speed, 0) << kind;
  }
}

TEST_F(FallingTest, FallsIntoViewAndGoesOnceItHasLeftTheBottom) {
  start_empty();
  Instance& block = drop("collision_1", 150, -185);
  // The id outlives the block. Once the block is gone its reference can't be used, while find() on
  // the id gives null.
  const InstanceId id = block.id();
  frames(10);
  ASSERT_NE(rt().find(id), nullptr) << "created above the room, it falls into view";
  const double top = rt().bounds_of(block).top;
  // The picture's top reaches y 1280 on frame n; it goes on that frame.
  const int n = int(std::ceil((1280 - top) / 15));
  frames(n - 1);
  ASSERT_NE(rt().find(id), nullptr);
  frame();
  EXPECT_EQ(rt().find(id), nullptr);
}

TEST_F(FallingTest, TheLeftDoorLeavesOnlyBelowY1300AndTheRightOneOnLeaving) {
  start_empty();
  Instance& left = drop("d_left", 140, -185);
  Instance& right = drop("d_right", 578, -125);
  const InstanceId l = left.id(), r = right.id();
  double right_top_when_gone = 0, left_y_when_gone = 0;
  // The limit of 200 frames ends the loop even if a door never goes; the checks below then fail on
  // the zeros left in place.
  for (int f = 0; f < 200 && (rt().find(l) || rt().find(r)); ++f) {
    const Instance* had_left = rt().find(l);
    const Instance* had_right = rt().find(r);
    // Positions are read before the frame, since a door that goes during it can't be read
    // afterwards.
    const double ly = had_left ? left.y : 0;
    const double rtop = had_right ? rt().bounds_of(right).top : 0;
    frame();
    // The left door tests its y in its step, before the frame's move.
    if (had_left && !rt().find(l)) left_y_when_gone = ly;
    // The top was read before the move, so the last 15 units are added. The frame before, it was
    // still above 1280, hence the upper limit of 1295.
    if (had_right && !rt().find(r)) right_top_when_gone = rtop + 15;
  }
  // The door survived its previous test at y 1300 or less, so one more step of 15 puts it at 1315
  // at most.
  EXPECT_GT(left_y_when_gone, 1300);
  EXPECT_LE(left_y_when_gone, 1315);
  EXPECT_GE(right_top_when_gone, 1280);
  EXPECT_LT(right_top_when_gone, 1295);
}

TEST_F(FallingTest, AGateNoSquareMeetsFallsOnUntilTheRoomEnds) {
  start_empty();
  Instance& gate = drop("pointHD", 0, -103);
  const InstanceId id = gate.id();
  frames(200);
  ASSERT_NE(rt().find(id), nullptr);
  // Far below the room's bottom at 1280, so leaving the view does not remove a gate.
  EXPECT_GT(gate.y, 3000);
}

}  // namespace
}  // namespace pel
