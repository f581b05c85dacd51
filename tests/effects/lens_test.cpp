// Lens effects: what each lens samples from the world image, and when it draws nothing.
#include "effects/lens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/fx_pack.h"
#include "effects/fx_rooms.h"
#include "effects/fx_support.h"

namespace pel {
namespace {

using testing::FxTest;

TEST_F(FxTest, AShockwaveDrawsNothingUntilItsRadiusReachesNine) {
  start("room1");
  OShockwave* s =
      create_shockwave(rt(), 360, 640, 0, 100, 2, 0.04, 60, 10, kWhite, kWhite, kWhite, 1);
  // The id outlives the instance. Looking it up before each pass keeps the raw pointer from being
  // read after the wave has been removed.
  const InstanceId id = s->id();
  bool seen_small = false, seen_large = false;
  int frames_alive = 0;
  while (rt().find(id)) {
    rec_.clear();
    // The radius is read before drawing and before the next frame can change it, so it belongs to
    // the picture being checked.
    const double r = s->radius;
    rt().draw();
    if (r < 9) seen_small = true;
    if (r >= 9) seen_large = true;
    EXPECT_EQ(rec_.world_triangles_drawn > 0, r >= 9) << "radius " << r;
    frame();
    // Ends the test if the wave never goes away, which would otherwise loop for ever.
    ASSERT_LT(++frames_alive, 200);
  }
  EXPECT_TRUE(seen_small);
  EXPECT_TRUE(seen_large);
  // 29 growth steps two frames apart, then the last check removes it.
  EXPECT_NEAR(frames_alive, 60, 2);
}

TEST_F(FxTest, AMagnifierWithFewerThanThreeSidesDrawsNothing) {
  start("room1");
  rt().create("o_magnifier", 360, 640);
  auto drawn = [&] {
    rec_.clear();
    frame();
    return rec_.world_triangles_drawn;
  };
  EXPECT_GT(drawn(), 0);
  // The magnifier starts with 16 sides: 13 notches down leave 3, the fewest that still draw, and
  // one more leaves 2.
  for (int i = 0; i < 13; ++i) frame({wheel(-1)});
  EXPECT_GT(drawn(), 0) << "three sides";
  frame({wheel(-1)});
  EXPECT_EQ(drawn(), 0) << "two sides";
  // Another 20 notches take the count from 2 to -18. It isn't held at zero, so exactly 21 notches
  // up are needed to get back to 3.
  for (int i = 0; i < 20; ++i) frame({wheel(-1)});
  EXPECT_EQ(drawn(), 0) << "below zero";
  for (int i = 0; i < 21; ++i) frame({wheel(1)});
  EXPECT_GT(drawn(), 0);
}

// The magnifier is a lens the pointer steers over the picture, not a bend of the whole screen.
TEST_F(FxTest, TheMagnifierBendsOnlyAroundThePointer) {
  start("room1");
  rt().create("o_magnifier", 360, 640);
  frame();
  rec_.clear();
  frame();
  ASSERT_GT(rec_.world_triangles_drawn, 0);
  double reach = 0;
  // Takes the farthest vertex from the lens's centre. A bend of the whole screen would reach the
  // corner at (0, 0), about 734 away, far beyond the upper limit.
  for (const Vec2& v : rec_.world_vertices)
    reach = std::max(reach, std::hypot(v.x - 360, v.y - 640));
  EXPECT_GT(reach, 100);
  EXPECT_LT(reach, 240);
}

TEST_F(FxTest, LensesFollowThePointerAndAPressSendsOutAShockwave) {
  start(kLensShowcase);
  InputEvent move;
  move.type = InputEvent::Type::kPointerMove;
  move.x = 123;
  move.y = 456;
  frame({move});
  const Instance& lens = *rt().first("o_magnifier");
  EXPECT_EQ(lens.x, 123);
  EXPECT_EQ(lens.y, 456);
  const int waves = rt().count("o_shockwave");
  // Copying the move event keeps the press at the same point as the pointer.
  InputEvent down = move;
  down.type = InputEvent::Type::kFingerDown;
  down.finger = 1;
  frame({down});
  EXPECT_EQ(rt().count("o_shockwave"), waves + 1);
}

TEST_F(FxTest, TheTurretFiresBulletsThatLeaveTheRoom) {
  start(kLensShowcase);
  frames(240);
  EXPECT_GT(rt().count("o_bullet"), 0);
  EXPECT_EQ(game().g.lens_width, 16) << "every bullet sets the lenses' width";
  const RoomDef& r = rt().room_def();
  // The loop would pass with no bullets at all, so it means something only together with the count
  // above. Bullets that flew out must already be gone, since any still present has to lie inside
  // the room.
  rt().each("o_bullet", [&](Instance& b) {
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x, r.width);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.y, r.height);
  });
  const Instance& turret = *rt().first("o_laserturret");
  EXPECT_GE(turret.x, 0);
  EXPECT_LE(turret.x, r.width);
}

}  // namespace
}  // namespace pel
