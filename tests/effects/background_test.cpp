#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace pel {
namespace {

class BackgroundTest : public testing::GameTest {};

TEST_F(BackgroundTest, TheStreamKeepsThreeToFourHundredPiecesBehindPlay) {
  start("room1");
  ParticleSystemId ps = ParticleSystemId(game().g.ps);
  ASSERT_TRUE(rt().particles().system_exists(ps));
  EXPECT_EQ(rt().particles().system_depth(ps), 100);
  frames(450);
  int live = rt().particles().live_particles(ps);
  EXPECT_GE(live, 300);
  EXPECT_LE(live, 400);
  rt().room_restart();
  frame();
  EXPECT_FALSE(rt().particles().system_exists(ps)) << "the room end released the old stream";
}

TEST_F(BackgroundTest, ViewTiltLeansWithAHalfAndSettlesBack) {
  struct Case {
    Key key;
    double leaned, settled;
  };
  // Holding the right half leans 20 left and settles one unit short; the left half returns.
  // The training room on a first run drops nothing while the prompts wait, so nothing else
  // moves the view.
  for (Case c : {Case{Key::kRight, -20, -1}, Case{Key::kLeft, 20, 0}}) {
    start("game_playHD");
    rt().create("xveiw_shifter", 360, 0);
    frame();
    double rest = rt().view().x;
    frames(40, {c.key});
    EXPECT_EQ(rt().view().x - rest, c.leaned);
    frames(40);
    EXPECT_EQ(rt().view().x - rest, c.settled);
    frames(10, {Key::kLeft, Key::kRight});
    EXPECT_EQ(rt().view().x - rest, c.settled) << "both halves keep the view still";
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(BackgroundTest, SparkBurstMakesTenPiecesAndTheCameraKeepsItsLastTarget) {
  start("room0");
  int before = rt().count("playerparticle");
  rt().create("scintilla", 200, 300);
  EXPECT_EQ(rt().count("playerparticle") - before, 10);

  frames(120, {Key::kLeft});
  double x_with_player = rt().view().x;
  rt().each("player_left", [&](Instance& p) { rt().destroy(p); });
  frames(60);
  EXPECT_NEAR(rt().view().x, x_with_player, 1.0) << "no left square: the camera stays put";
}

// A view as wide as the room cannot also keep 32 units inside it: it is centred instead,
// from the first frame, and so is a view zoomed out past the room; a zoomed-in view follows.
TEST_F(BackgroundTest, TheZoomCameraCentresAViewTooLargeForItsMarginsAndFollowsWhenIn) {
  start("room0");
  frame();
  const View& v = rt().view();
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  struct Case {
    Key key;
    bool centred;
  };
  for (Case c : {Case{Key::kP, true}, Case{Key::kI, false}}) {
    session_->run_frame({{InputEvent::Type::kKeyDown, c.key}});
    session_->run_frame({{InputEvent::Type::kKeyUp, c.key}});
    frames(300);
    const Instance& p = the("player_left");
    if (c.centred) {
      EXPECT_GT(v.w, kScreenW * 1.9);
      EXPECT_DOUBLE_EQ(v.x + v.w / 2, kScreenW / 2.0);
      EXPECT_DOUBLE_EQ(v.y + v.h / 2, kScreenH / 2.0);
    } else {
      EXPECT_LT(v.w, kScreenW * 0.6);
      EXPECT_NEAR(v.x + v.w / 2, p.x, 1);
      EXPECT_NEAR(v.y + v.h / 2, p.y, 1);
    }
  }
}

}  // namespace
}  // namespace pel
