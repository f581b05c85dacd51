/*
 * Steps a coloured full-screen fade frame by frame and checks its opacity, the frame in which the
 * room changes, its place after other screen drawing and the key that starts it. The backend
 * records the full-screen fills, and overlay() picks the fade out of them by colour. Each test
 * starts a drawn room first, because the opacity is read from what was drawn.
 */
#include "effects/fade.h"

#include <gtest/gtest.h>

#include "screens/screens_fixture.h"

namespace pel {
namespace {

using testing::RecordingBackend;

class FadeTest : public testing::ScreensTest {
 protected:
  // The opacity of the last frame's full-screen overlay in `c`, or -1 when none was drawn.
  float overlay(Color c) {
    // -1 is no possible opacity, so a missing overlay differs from one drawn at 0. If several
    // fills match, the last one counts.
    float a = -1;
    for (const auto& f : backend.full_screen_fills())
      if (f.color.r == c.r && f.color.g == c.g && f.color.b == c.b) a = f.alpha;
    return a;
  }
};

constexpr Color kRed{255, 0, 0};

TEST_F(FadeTest, RisesChangesRoomAtFullCoverAndFallsAway) {
  start_drawn("room0");
  long start = rt().frame();
  fadeToRoom(rt(), room_index("room1"), 30, kRed);
  for (int i = 1; i <= 60; ++i) {
    frame();
    SCOPED_TRACE(::testing::Message() << "frame " << i);
    // 1/30 .. 30/30 over the old room, then 29/30 .. 1/30 over the new one, then nothing.
    const float want = i < 60 ? float(i <= 30 ? i : 60 - i) / 30 : -1;
    EXPECT_NEAR(overlay(kRed), want, 1e-6);
    // The room has already changed in frame 30, the one with full cover, so the swap itself is
    // hidden.
    EXPECT_EQ(rt().room_name(), i < 30 ? "room0" : "room1");
  }
  EXPECT_EQ(frame_of_room_entry("room1"), start + 30);
  EXPECT_FALSE(rt().exists("oFade"));
}

// Paints the screen green in screen space from well in front of everything else.
class GuiPainter : public Instance {
 public:
  void on_create() override { depth = -5000; }
  void on_draw_gui() override {
    rt().canvas().set_color({0, 255, 0});
    rt().canvas().rectangle(0, 0, kScreenW, kScreenH, false);
  }
};

TEST_F(FadeTest, OverlayDrawsAfterAllOtherScreenDrawingAndLeavesWhiteOpaque) {
  start_drawn("room0");
  rt().kinds().add<GuiPainter>("gui_painter");
  fadeToRoom(rt(), room_index("room1"), 30, kRed);
  rt().create("gui_painter", 0, 0);
  frame();
  const auto fills = backend.full_screen_fills();
  // Exactly the painter's green and the fade's red, in drawing order.
  ASSERT_EQ(fills.size(), 2u);
  const auto& last = fills.back();
  EXPECT_EQ(last.color.r, 255);
  EXPECT_EQ(last.color.g, 0);
  EXPECT_EQ(rt().canvas().alpha(), 1);
  EXPECT_EQ(rt().canvas().color().g, 255);
}

TEST_F(FadeTest, SpaceFadesBetweenTheDemoRoomsOneFadeAtATime) {
  start_drawn("room0");
  press(Key::kSpace);
  ASSERT_EQ(rt().count("oFade"), 1);
  auto& fade = dynamic_cast<OFade&>(the("oFade"));
  EXPECT_EQ(fade.targetRoom, room_index("room1"));
  EXPECT_EQ(fade.duration, 30);
  EXPECT_EQ(fade.color.g, 0);
  // A press during a fade must not start a second one.
  press(Key::kSpace);
  EXPECT_EQ(rt().count("oFade"), 1);
  while (rt().exists("oFade")) frame();
  ASSERT_EQ(rt().room_name(), "room1");
  press(Key::kSpace);
  EXPECT_EQ(dynamic_cast<OFade&>(the("oFade")).targetRoom, room_index("room0"));
}

}  // namespace
}  // namespace pel
