/*
 * Checks room transitions frame by frame, through the pictures and fills that the recording
 * backend logs and the room the runtime is in. Each test starts in room0, calls
 * room_goto_transition, then runs frames and compares the transition's count, surfaces and screen
 * fills with values worked out from the elapsed share of its steps. The backend notes which
 * frame's world each surface holds, which is how the tests tell the old screen's picture from the
 * new room's.
 */
#include "screens/transition.h"

#include <gtest/gtest.h>

#include "screens/screens_fixture.h"

namespace pel {
namespace {

using K = TransitionKind;

class TransitionTest : public testing::ScreensTest {
 protected:
  // Casting to a reference throws on a wrong type instead of yielding null. Call it again after
  // frames have run, since the instance goes away when the transition ends.
  Transition& current() { return dynamic_cast<Transition&>(the("transition")); }
};

TEST_F(TransitionTest, OptionalArgumentsOnlyOverrideTheDefaultsWhenGiven) {
  start_drawn("room0");
  const int to = room_index("room1");
  struct Case {
    const char* name;
    int steps;
    std::optional<Color> color;
    std::optional<bool> jam;
    int want_steps;
    Color want_color;
    bool want_jam;
  };
  // Steps of -1 and 0 both leave the default of 30, while an empty optional leaves black and jam
  // on. A given false must still count as given, as the third case shows.
  const Case cases[] = {
      {"defaults", -1, std::nullopt, std::nullopt, 30, kBlack, true},
      {"steps 0 keeps 30", 0, std::nullopt, std::nullopt, 30, kBlack, true},
      {"all given", 45, Color{10, 20, 30}, false, 45, {10, 20, 30}, false},
      {"jam given on", 12, std::nullopt, true, 12, kBlack, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room_goto_transition(rt(), to, K::TRANS_SLIDE_UP, c.steps, c.color, c.jam);
    Transition& t = current();
    EXPECT_EQ(t.nextRoom, to);
    EXPECT_EQ(t.transition, K::TRANS_SLIDE_UP);
    EXPECT_EQ(t.steps, c.want_steps);
    EXPECT_EQ(t.color.r, c.want_color.r);
    EXPECT_EQ(t.color.b, c.want_color.b);
    EXPECT_EQ(t.jam, c.want_jam);
    // Removed without running a frame, so the room never changes and the next case starts from the
    // same state.
    rt().destroy(t);
  }
}

// The cover rises and falls linearly around count 15: alpha is 1/15 at count 1, 1 at count 15 and
// 0 again at count 30. The room changes at exactly 15, when nothing of either room shows through.
TEST_F(TransitionTest, ColourFadeChangesRoomAtItsMidpointUnderFullCover) {
  start_drawn("room0");
  long start = rt().frame();
  const Color blue{0, 0, 255};
  room_goto_transition(rt(), room_index("room1"), K::TRANS_FADE_COLOR, 30, blue);
  for (int count = 1; count <= 30; ++count) {
    frame();
    SCOPED_TRACE(::testing::Message() << "count " << count);
    ASSERT_EQ(current().count, count);
    auto fills = backend.full_screen_fills();
    // One fill is expected even at count 30, where its alpha is 0; the transition goes only in the
    // frame after.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color.b, 255);
    EXPECT_NEAR(fills[0].alpha, 1 - std::abs(count - 15) / 15.0, 1e-6);
    EXPECT_EQ(rt().room_name(), count < 15 ? "room0" : "room1");
  }
  EXPECT_EQ(frame_of_room_entry("room1"), start + 15);
  frame();
  EXPECT_FALSE(rt().exists("transition"));
  EXPECT_TRUE(backend.full_screen_fills().empty());
  EXPECT_TRUE(backend.holds.empty()) << "both pictures freed";
}

// Where each kind draws its pictures at count 10 of 30 (t = 1/3), in screen units.
TEST_F(TransitionTest, EachKindPlacesItsPicturesByTheTimeElapsed) {
  // Position and size are in pixels. second picks the transition's second picture over its
  // snapshot, and black means the picture is tinted black.
  struct Draw {
    bool second;
    float x, y, w, h, alpha;
    bool black;
  };
  struct Case {
    K kind;
    std::vector<Draw> draws;
  };
  // With t = 1/3 a push left puts the snapshot at x = -240 and the second picture at 480, so their
  // edges meet. Minimize gives a 480 wide picture at x = 120, which keeps it centred.
  const float W = 720, H = 1280, t = 1.0f / 3;
  const Case cases[] = {
      {K::TRANS_CROSS_FADE, {{false, 0, 0, W, H, 0.8f - t, true}}},
      {K::TRANS_SLIDE_LEFT, {{false, -t * W, 0, W, H, 1, false}}},
      {K::TRANS_SLIDE_RIGHT, {{false, t * W, 0, W, H, 1, false}}},
      {K::TRANS_SLIDE_UP, {{false, 0, -t * H, W, H, 1, false}}},
      {K::TRANS_SLIDE_DOWN, {{false, 0, t * H, W, H, 1, false}}},
      {K::TRANS_PUSH_LEFT,
       {{true, (1 - t) * W, 0, W, H, 1, false}, {false, -t * W, 0, W, H, 1, false}}},
      {K::TRANS_PUSH_RIGHT,
       {{true, (t - 1) * W, 0, W, H, 1, false}, {false, t * W, 0, W, H, 1, false}}},
      {K::TRANS_PUSH_UP,
       {{true, 0, (1 - t) * H, W, H, 1, false}, {false, 0, -t * H, W, H, 1, false}}},
      {K::TRANS_PUSH_DOWN,
       {{true, 0, (t - 1) * H, W, H, 1, false}, {false, 0, t * H, W, H, 1, false}}},
      {K::TRANS_MINIMIZE, {{false, t * W / 2, t * H / 2, (1 - t) * W, (1 - t) * H, 1, false}}},
      {K::TRANS_MAXIMIZE,
       {{false, -t * W / 2, -t * H / 2, (1 + t) * W, (1 + t) * H, 1 - t, false}}},
  };
  start_drawn("room0");
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // The target is the room already running, so one session can serve every kind.
    room_goto_transition(rt(), rt().room(), c.kind, 30);
    frames(10);
    Transition& tr = current();
    // Draws are compared in order, so a push must draw its second picture before the snapshot.
    ASSERT_EQ(backend.surface_draws.size(), c.draws.size());
    for (size_t i = 0; i < c.draws.size(); ++i) {
      const auto& got = backend.surface_draws[i];
      const Draw& want = c.draws[i];
      EXPECT_EQ(got.id, want.second ? tr.second : tr.snapshot);
      EXPECT_NEAR(got.x, want.x, 1e-3);
      EXPECT_NEAR(got.y, want.y, 1e-3);
      EXPECT_NEAR(got.xscale * W, want.w, 1e-3);
      EXPECT_NEAR(got.yscale * H, want.h, 1e-3);
      EXPECT_NEAR(got.alpha, want.alpha, 1e-5);
      EXPECT_EQ(got.tint.r, want.black ? 0 : 255);
    }
    rt().destroy(tr);
  }
}

TEST_F(TransitionTest, SlidesChangeRoomOnTheirFirstFrameAndEndAfterTheirSteps) {
  start_drawn("room0");
  long start = rt().frame();
  room_goto_transition(rt(), room_index("room1"), K::TRANS_SLIDE_DOWN, 20);
  const int snapshot = current().snapshot;
  frame();
  EXPECT_EQ(rt().room_name(), "room1");
  EXPECT_EQ(frame_of_room_entry("room1"), start + 1);
  // One frame has begun since the snapshot was taken, so frames - 1 is the last one drawn before
  // the transition.
  EXPECT_EQ(backend.holds.at(snapshot), backend.frames - 1) << "the screen before it began";
  // With the frame above this makes 20, the full number of steps; the transition is still there
  // and goes in the 21st.
  frames(19);
  EXPECT_TRUE(rt().exists("transition"));
  frame();
  EXPECT_FALSE(rt().exists("transition"));
  EXPECT_TRUE(backend.surface_draws.empty());
}

TEST_F(TransitionTest, PushShowsTheNewRoomOneFrameBehind) {
  start_drawn("room0");
  room_goto_transition(rt(), room_index("room1"), K::TRANS_PUSH_LEFT, 30);
  const int first = backend.frames;  // the frame whose world the snapshot holds
  for (int i = 1; i <= 5; ++i) {
    frame();
    SCOPED_TRACE(::testing::Message() << "frame " << i);
    ASSERT_EQ(backend.surface_draws.size(), 2u);
    // The second picture is drawn first and trails by a frame: in pass 3 the backend is at first +
    // 3 and the picture holds first + 2.
    const auto& second = backend.surface_draws[0];
    const auto& snapshot = backend.surface_draws[1];
    EXPECT_EQ(snapshot.holds, first);
    // Before its first copy the second picture shows the old screen as well.
    EXPECT_EQ(second.holds, i == 1 ? first : backend.frames - 1);
  }
}

TEST_F(TransitionTest, JamDiscardsKeysAndTapsWhileItRuns) {
  for (bool jam : {true, false}) {
    SCOPED_TRACE(jam ? "jam" : "no jam");
    start_drawn("room0");
    room_goto_transition(rt(), rt().room(), K::TRANS_SLIDE_LEFT, 30, std::nullopt, jam);
    session_->run_frame({{InputEvent::Type::kKeyDown, Key::kSpace},
                         {InputEvent::Type::kFingerDown, Key::kNone, 1, 100, 900}});
    EXPECT_EQ(rt().input().held(Key::kSpace), !jam);
    EXPECT_EQ(rt().input().fingers().size(), jam ? 0u : 1u);
    EXPECT_EQ(rt().exists("oFade"), !jam) << "the demo controller saw the space key";
    // Ended here because start_drawn builds the new session before its assignment releases the old
    // one, and both share this backend.
    session_.reset();
  }
}

TEST_F(TransitionTest, WithoutItsPicturesItOnlyChangesRoom) {
  start_drawn("room0");
  // Set only after the start, so it is the transition's own surfaces that are refused. It must
  // then still change the room and be gone within one frame instead of its 30.
  backend.refuse_surfaces = true;
  room_goto_transition(rt(), room_index("room1"), K::TRANS_SLIDE_LEFT, 30);
  frame();
  EXPECT_FALSE(rt().exists("transition"));
  EXPECT_EQ(rt().room_name(), "room1");
}

}  // namespace
}  // namespace pel
