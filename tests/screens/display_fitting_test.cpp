#include "screens/display_fitting.h"

#include <gtest/gtest.h>

#include "app/rooms.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

TEST(FitView, TheWorkedSizesComeOut) {
  using K = FitKind;
  struct Case {
    K kind;
    double w, h;
    FittedView view;
  };
  const Case cases[] = {
      // 9:16: the room itself from both kinds.
      {K::kDownScale, 720, 1280, {0, 0, 720, 1280}},
      {K::kUpScale, 720, 1280, {0, 0, 720, 1280}},
      {K::kDownScale, 1080, 1920, {0, 0, 720, 1280}},
      {K::kUpScale, 1440, 2560, {0, 0, 720, 1280}},
      // 9:20: cropped at the sides, or 160 more above and below.
      {K::kDownScale, 720, 1600, {72, 0, 576, 1280}},
      {K::kDownScale, 1080, 2400, {72, 0, 576, 1280}},
      {K::kUpScale, 1080, 2400, {0, -160, 720, 1600}},
      // 3:4: 160 lost at the top and bottom, or 120 more at each side.
      {K::kDownScale, 1536, 2048, {0, 160, 720, 960}},
      {K::kUpScale, 1536, 2048, {-120, 0, 960, 1280}},
      {K::kUpScale, 960, 1280, {-120, 0, 960, 1280}},
      // Smaller than the room: the down scale shows only its middle.
      {K::kDownScale, 480, 854, {120, 213, 480, 854}},
      // Landscape: the up scale keeps the room's height and does not round the width.
      {K::kDownScale, 1920, 1080, {0, 438, 720, 405}},
      {K::kUpScale, 1920, 1080, {-778, 0, 1280.0 * 1920 / 1080, 1280}},
      {K::kUpScale, 1000, 1000, {-280, 0, 1280, 1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.kind == K::kDownScale ? "down " : "up ") << c.w << "x" << c.h);
    const FittedView v = fit_view(c.kind, c.w, c.h);
    EXPECT_EQ(v.x, c.view.x);
    EXPECT_EQ(v.y, c.view.y);
    EXPECT_DOUBLE_EQ(v.w, c.view.w);
    EXPECT_DOUBLE_EQ(v.h, c.view.h);
  }
}

class Fitting : public testing::GameTest {
 protected:
  void start_on(int w, int h, const std::string& room = "home") {
    save_dir_ = testing::fresh_dir("fitting");
    SessionOptions o;
    o.room = room;
    o.save_dir = save_dir_.string();
    o.trace_memory = true;
    o.services.display_w = w;
    o.services.display_h = h;
    std::string error;
    session_ = std::make_unique<Session>(o, &error);
    ASSERT_TRUE(session_->ok()) << error;
    for (int i = 0; i < 20 && rt().room_name() != room; ++i) frame();
  }
};

TEST_F(Fitting, EveryRoomAfterTheStartRoomGetsTheViewAndTheSurfaceItsSize) {
  start_on(1080, 2400);
  EXPECT_EQ(game().g.display_w, 1080);
  EXPECT_EQ(game().g.width, 720);
  EXPECT_EQ(game().g.height, 1600);
  EXPECT_EQ(rt().canvas().surface_w(), 720);
  EXPECT_EQ(rt().canvas().surface_h(), 1600);
  for (const RoomEntry& e : room_table()) {
    if (std::string(e.name) == "init") continue;
    const RoomDef* r = rt().room_by_index(e.index);
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(r->views_enabled);
    EXPECT_EQ(r->view.y, -160);
    EXPECT_EQ(r->view.h, 1600);
    EXPECT_EQ(r->view.port_h, 1600);
  }
  // A room entered later shows the fitted view, and the trace says so once.
  rt().room_goto("game_playHD");
  frame();
  EXPECT_EQ(rt().view().y, -160);
  EXPECT_NE(trace().find("\"ev\":\"view\",\"x\":0,\"y\":-160,\"w\":720,\"h\":1600"),
            std::string::npos);
}

TEST_F(Fitting, TapsLandWhereTheFittedViewShowsTheRoom) {
  start_on(1536, 2048);  // view -120, 0, 960, 1280
  // The middle of the screen is the middle of the room; its left edge is 120 left of it.
  const Vec2 middle = rt().screen_to_room(360, 640), edge = rt().screen_to_room(0, 0);
  EXPECT_DOUBLE_EQ(middle.x, 360);
  EXPECT_DOUBLE_EQ(middle.y, 640);
  EXPECT_DOUBLE_EQ(edge.x, -120);
}

TEST_F(Fitting, ADeathsShakeEndsOnTheFittedCorner) {
  start_on(1536, 2048, "game_playHD");  // view -120, 0, 960, 1280
  rt().create("shake_playerdead", 0, 0);
  for (int i = 0; i < 59; ++i) {
    frame();
    EXPECT_LE(std::abs(rt().view().x + 120), 45);
    EXPECT_LE(std::abs(rt().view().y), 45);
  }
  frames(2);
  EXPECT_FALSE(rt().exists("shake_playerdead"));
  EXPECT_EQ(rt().view().x, -120);
  EXPECT_EQ(rt().view().y, 0);
}

}  // namespace
}  // namespace pel
