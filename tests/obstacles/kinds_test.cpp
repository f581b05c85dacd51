// What the kinds add to the frame: glow and sparks, turning, the closing pair, the animation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/under_particle.h"
#include "obstacles/obstacle_fixture.h"
#include "obstacles/sliding_half.h"
#include "obstacles/turning_obstacle.h"
#include "players/freeze.h"

namespace pel {
namespace {

class KindsTest : public testing::ObstacleTest {
 protected:
  // Collected anew after each frame, in the order each() visits them. The tests take the front as
  // the oldest spark and the back as the newest.
  std::vector<Instance*> sparks() {
    std::vector<Instance*> out;
    rt().each("playerparticle1", [&](Instance& s) { out.push_back(&s); });
    return out;
  }
};

TEST_F(KindsTest, GlowingKindsThrowOneRisingSparkAFrameFromTheirTip) {
  struct Case {
    const char* kind;
    double dx_min, dx_max, dy;
  };
  // The tip's offset is mirrored between the two kinds of a pair. For collision_2 at x 300 the
  // spark is born from x 214 up to, but not including, 238.
  for (Case c :
       {Case{"collision_1", 86, 110, -118}, Case{"collision_2", -86, -62, -118},
        Case{"collision_1big", 176, 196, -122}, Case{"collision_2big", -176, -156, -122}}) {
    SCOPED_TRACE(c.kind);
    start_empty();
    Instance& glow = place(c.kind, 300, 500);
    for (int f = 0; f < 30; ++f) {
      frame();
      auto all = sparks();
      ASSERT_EQ(all.size(), size_t(f + 1)) << "one spark a frame, none gone yet";
      // Made in the obstacle's step, the newest spark has moved once since.
      Instance& s = *all.back();
      // A spark rises without moving sideways, so x is still its birth x, and taking its current
      // vspeed off y undoes the one move.
      const double born_x = s.x, born_y = s.y - s.vspeed;
      EXPECT_EQ(born_x, std::trunc(born_x));
      EXPECT_GE(born_x - glow.x, c.dx_min);
      EXPECT_LT(born_x - glow.x, c.dx_max);
      EXPECT_EQ(born_y, glow.y + c.dy);
    }
    // The front spark is thirty frames old, long enough for the upward pull to have added up.
    auto* s = dynamic_cast<UnderParticle*>(sparks().front());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->delta, 0.03);
    EXPECT_EQ(s->depth, 10);
    EXPECT_LT(s->vspeed, -1) << "pulled upward faster every frame";
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(KindsTest, AFrozenGlowingObstacleHangsButKeepsSparking) {
  start_empty();
  Instance& glow = drop("collision_2", 568, 300);
  frame();
  freeze_room(rt());
  // Taken after the freeze, so any later change of y would be movement in a frozen room.
  const double y = glow.y;
  const size_t before = sparks().size();
  frames(5);
  EXPECT_EQ(glow.y, y);
  EXPECT_EQ(sparks().size(), before + 5);
}

TEST_F(KindsTest, AGlowingKindLeavesAdditiveBlendingOnAfterItsDraw) {
  start_empty();
  Instance& glow = place("collision_2", 568, 400);
  Canvas& canvas = rt().canvas();
  // Normal blending is set first, so an additive result can only come from on_draw().
  canvas.set_blend(BlendMode::kNormal);
  glow.on_draw();
  EXPECT_EQ(canvas.blend(), BlendMode::kAdditive);
}

TEST_F(KindsTest, TurningKindsTurnByTheirDrawEveryFrame) {
  start_empty();
  struct Case {
    const char* kind;
    int sign, max;
  };
  for (Case c : {Case{"collision_3", +1, 15}, Case{"collision_4", -1, 25}}) {
    std::set<int> drawn;
    // Each instance draws its turn once, so many are needed to see the whole range. If the draws
    // are even, 300 of them miss one of the 26 values of collision_4 about twice in ten thousand
    // runs.
    for (int i = 0; i < 300; ++i) {
      auto* t = dynamic_cast<TurningObstacle*>(&drop(c.kind, 360, -100));
      ASSERT_NE(t, nullptr);
      drawn.insert(t->angolo);
      frames(2);
      // Two frames turn it by twice its draw: a 7 on collision_4 gives -14.
      EXPECT_EQ(t->image_angle, 2 * c.sign * t->angolo) << c.kind;
      rt().destroy(*t);
    }
    EXPECT_EQ(*drawn.begin(), 0) << c.kind << ": 0 is a possible draw";
    EXPECT_EQ(*drawn.rbegin(), c.max) << c.kind;
    // With the lowest value 0 and the highest max, a count of max + 1 whole numbers leaves no gap
    // in between.
    EXPECT_EQ(int(drawn.size()), c.max + 1) << c.kind;
  }
}

TEST_F(KindsTest, ATurnOfZeroNeverTurns) {
  start_empty();
  auto* t = dynamic_cast<TurningObstacle*>(&drop("collision_3", 360, -50));
  // Overrides the random draw, which would be zero only now and then.
  t->angolo = 0;
  frames(40);
  EXPECT_EQ(t->image_angle, 0);
}

TEST_F(KindsTest, TheClosingPairSlidesToRestAndSlamsOnce) {
  start_empty();
  Instance& left = drop("d_left", 140, -185);
  Instance& right = drop("d_right", 578, -125);
  EXPECT_EQ(dynamic_cast<SlidingHalf&>(left).slide_step(), 12.5);
  // The creation frame is kept because the slam is timed from it, not from the halves meeting.
  const long made = rt().frame();
  int slams = 0;
  for (int f = 1; f <= 40; ++f) {
    // A half decides on its y from before the move. The left one reaches y 100 after 19 frames and
    // slides from frame 20; the right one starts on frame 16.
    const double lx = left.x, rx = right.x, ly = left.y, ry = right.y;
    frame();
    // The last step is cut short: after 19 slides the left half is at 377.5, and a full step would
    // give 390 instead of 388.
    EXPECT_EQ(left.x, ly > 94 ? std::min(388.0, lx + 12.5) : lx) << "frame " << f;
    EXPECT_EQ(right.x, ry > 94 ? std::max(381.0, rx - 12.5) : rx) << "frame " << f;
    const int slam = sounds_this_frame("object_closed");
    if (slam) {
      EXPECT_EQ(rt().frame(), made + 4);
    }
    slams += slam;
  }
  EXPECT_EQ(left.x, 388);
  EXPECT_EQ(right.x, 381);
  EXPECT_EQ(slams, 1);
  EXPECT_NE(trace().find("\"name\":\"object_closed\",\"priority\":10"), std::string::npos);
}

TEST_F(KindsTest, TheClosingPairSlidesTwiceAsFastInTheOlderRoom) {
  start_empty("game_play");
  // Dropped at y 100, already past the 94 where sliding starts, so the first frame moves each half
  // by a full step of 25.
  auto& left = dynamic_cast<SlidingHalf&>(drop("d_left", 140, 100));
  auto& right = dynamic_cast<SlidingHalf&>(drop("d_right", 578, 100));
  EXPECT_EQ(left.slide_step(), 25);
  frame();
  EXPECT_EQ(left.x, 165);
  EXPECT_EQ(right.x, 553);
}

TEST_F(KindsTest, TheAnimatedKindWaitsOnImageZeroThenLoopsFromImageFive) {
  for (const char* kind : {"obstacle_left_anim", "obstacle_right_anim"}) {
    SCOPED_TRACE(kind);
    start_empty();
    Instance& a = drop(kind, 245, -150);
    const int images = rt().pictures().get(a.sprite_index)->frame_count();
    ASSERT_GE(images, 6);
    // The y is tested before the frame, so the last pass still starts at 400 or above and must
    // show image zero.
    while (a.y <= 400) {
      frame();
      ASSERT_EQ(a.image_index, 0) << "at y " << a.y;
    }
    // Below y 400 it plays 0.3 images a frame: once through, then 5 to the last, over and over;
    // it sets its speed itself every frame, so a frozen room does not stop it.
    freeze_room(rt());
    double expected = 0;
    std::set<int> shown;
    for (int f = 0; f < 200; ++f) {
      frame();
      expected += 0.3;
      // The index is put back to exactly 5, whatever fraction it had overshot by.
      if (expected >= images) expected = 5;
      ASSERT_NEAR(a.image_index, expected, 1e-9) << "frame " << f;
      // At f = 61 the animation has advanced 62 x 0.3 = 18.6 images. That is past the first run
      // for a picture of up to 18 images, so images 0 to 4 must no longer turn up.
      if (f > 60) shown.insert(int(a.image_index));
    }
    EXPECT_EQ(*shown.begin(), 5);
    EXPECT_EQ(*shown.rbegin(), images - 1);
    TearDown();
    save_dir_.clear();
  }
}

}  // namespace
}  // namespace pel
