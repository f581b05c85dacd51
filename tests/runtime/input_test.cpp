// Input state from events, virtual keys, and the key and tap handlers the runtime runs.
#include "runtime/input.h"

#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

// Checks Input first on its own, fed one list of events per frame, then through a World whose log
// shows which key and tap handlers ran. This helper keeps the order a frame needs: begin_frame
// ends what lasts a single frame, the events move keys and fingers, and update_virtual_keys then
// works out which on-screen buttons the fingers hold. Tests carry one Input across several frames,
// because pressed and released depend on the frame before.
void frame(Input& in, const std::vector<InputEvent>& events) {
  in.begin_frame();
  for (const InputEvent& e : events) in.apply(e);
  in.update_virtual_keys();
}

// The three flags are compared as one value, so a test also notices a flag it did not expect to
// change.
struct KeyState {
  bool held, pressed, released;
  bool operator==(const KeyState&) const = default;
  // gtest finds this by argument-dependent lookup and prints the named flags when a comparison
  // fails.
  friend void PrintTo(const KeyState& s, std::ostream* os) {
    *os << "held " << s.held << " pressed " << s.pressed << " released " << s.released;
  }
};

KeyState state(const Input& in, Key k) {
  return {in.held(k), in.pressed(k), in.released(k)};
}

TEST(Keys, HeldPressedAndReleasedFollowTheEvents) {
  Input in;
  struct Step {
    std::vector<InputEvent> events;
    // What kLeft must read after the frame, not a direction.
    KeyState left;
  };
  const Step steps[] = {
      {{key_down(Key::kLeft)}, {true, true, false}},  {{}, {true, false, false}},
      {{key_down(Key::kLeft)}, {true, false, false}},  // a repeat is no new press
      {{key_up(Key::kLeft)}, {false, false, true}},   {{}, {false, false, false}},
  };
  // All steps share one Input, so each starts from the state the previous one left. Right is read
  // too, to show that events for Left do not touch it.
  for (size_t i = 0; i < std::size(steps); ++i) {
    frame(in, steps[i].events);
    EXPECT_EQ(state(in, Key::kLeft), steps[i].left) << "frame " << i + 1;
    EXPECT_EQ(state(in, Key::kRight), (KeyState{false, false, false})) << "frame " << i + 1;
  }
}

TEST(Keys, ADownAndUpWithinOneFrameStillCountsAsAPress) {
  Input in;
  frame(in, {key_down(Key::kR), key_up(Key::kR)});
  // held follows the last event, while pressed and released each remember their own edge, so a key
  // struck between two frames is not lost.
  EXPECT_EQ(state(in, Key::kR), (KeyState{false, true, true}));
  ASSERT_EQ(in.pressed_keys().size(), 1u);
  EXPECT_EQ(in.pressed_keys()[0], Key::kR);
  frame(in, {});
  EXPECT_EQ(state(in, Key::kR), (KeyState{false, false, false}));
}

TEST(Keys, PressedKeysComeInTheOrderTheyWentDown) {
  Input in;
  frame(in, {key_down(Key::kSpace), key_down(Key::kRight), key_down(Key::kLeft)});
  EXPECT_EQ(in.pressed_keys(), (std::vector<Key>{Key::kSpace, Key::kRight, Key::kLeft}));
  frame(in, {});
  EXPECT_TRUE(in.pressed_keys().empty());
}

// Two on-screen buttons: left half of the top row holds Left, a box further right holds Right.
class VirtualKeys : public ::testing::Test {
 protected:
  // Rectangles are given as left, top, right, bottom. The strip from x = 100 to 200 belongs to
  // neither button.
  void SetUp() override {
    in.add_virtual_key({0, 0, 100, 100}, Key::kLeft);
    in.add_virtual_key({200, 0, 300, 100}, Key::kRight);
  }
  Input in;
};

TEST_F(VirtualKeys, AFingerInsideARectangleHoldsItsKey) {
  frame(in, {finger_down(1, 50, 50)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{true, true, false}));
  EXPECT_FALSE(in.held(Key::kRight));
  frame(in, {});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{true, false, false}));
}

TEST_F(VirtualKeys, TwoFingersHoldTwoKeysAndLiftingOneReleasesOnlyIt) {
  frame(in, {finger_down(1, 50, 50)});
  frame(in, {finger_down(2, 250, 50)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{true, false, false}));
  EXPECT_EQ(state(in, Key::kRight), (KeyState{true, true, false}));

  // Finger 2 sends no event in this frame, yet its key stays held: a finger counts until it lifts
  // or moves off.
  frame(in, {finger_up(1, 50, 50)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{false, false, true}));
  EXPECT_EQ(state(in, Key::kRight), (KeyState{true, false, false}));

  frame(in, {finger_move(2, 150, 50)});  // slides off between the buttons
  EXPECT_EQ(state(in, Key::kRight), (KeyState{false, false, true}));
}

TEST_F(VirtualKeys, SlidingFromOneButtonToAnotherSwapsTheKeys) {
  frame(in, {finger_down(1, 50, 50)});
  // A single move gives both edges in the same frame, though no finger went down or up.
  frame(in, {finger_move(1, 250, 50)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{false, false, true}));
  EXPECT_EQ(state(in, Key::kRight), (KeyState{true, true, false}));
}

TEST_F(VirtualKeys, RectanglesIncludeLeftAndTopEdgesOnly) {
  frame(in, {finger_down(1, 0, 0)});
  EXPECT_TRUE(in.held(Key::kLeft));
  // Finger 2 is on the right edge, x = 100, and finger 3 on the bottom edge, y = 100; both are
  // outside. Finger 1 has to lift in the same frame, or it would still hold the key from (0, 0).
  frame(in, {finger_up(1), finger_down(2, 100, 50), finger_down(3, 50, 100)});
  EXPECT_FALSE(in.held(Key::kLeft));
}

TEST_F(VirtualKeys, TheSameRectangleAddedTwiceIsKeptOnce) {
  // The count stays at the two from SetUp, so setting up the same button again does no harm. The
  // key is part of what makes a button the same.
  in.add_virtual_key({0, 0, 100, 100}, Key::kLeft);
  EXPECT_EQ(in.virtual_key_count(), 2);
  in.add_virtual_key({0, 0, 100, 100}, Key::kUp);  // another key on it is another button
  EXPECT_EQ(in.virtual_key_count(), 3);
  in.clear_virtual_keys();
  frame(in, {finger_down(1, 50, 50)});
  EXPECT_FALSE(in.held(Key::kLeft));
}

TEST_F(VirtualKeys, AKeyHeldBothWaysStaysHeldUntilBothLetGo) {
  frame(in, {finger_down(1, 50, 50), key_down(Key::kLeft)});
  // The key is still down, so lifting the finger gives no release; that comes only when the last
  // holder lets go.
  frame(in, {finger_up(1, 50, 50)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{true, false, false}));
  frame(in, {key_up(Key::kLeft)});
  EXPECT_EQ(state(in, Key::kLeft), (KeyState{false, false, true}));
}

// The menus' focus ring moves by keys alone: a finger on a half holds the arrow's twin.
TEST_F(VirtualKeys, OnlyAKeyEventPressesByKey) {
  frame(in, {finger_down(1, 50, 50)});
  EXPECT_TRUE(in.pressed(Key::kLeft));
  EXPECT_FALSE(in.pressed_by_key(Key::kLeft));
  // Left was already held by the finger in the frame before, yet the key event counts as a new
  // press by key.
  frame(in, {finger_up(1, 50, 50), key_down(Key::kLeft)});
  EXPECT_TRUE(in.pressed_by_key(Key::kLeft));
  frame(in, {key_down(Key::kLeft)});  // a repeat
  EXPECT_FALSE(in.pressed_by_key(Key::kLeft));
}

TEST(Fingers, ThePointerFollowsEveryFingerAndBareMotionAndSecondaryPressesLastOneFrame) {
  using T = InputEvent::Type;
  Input in;
  // The braces fill type, key, finger, x and y in that order, with the wheel step after them.
  frame(in, {{T::kPointerMove, Key::kNone, 0, 30, 40}});
  EXPECT_EQ(in.pointer().x, 30);
  EXPECT_TRUE(in.fingers().empty()) << "moving without a button holds nothing";
  EXPECT_TRUE(in.taps().empty());
  // Both events move the pointer, and the later one wins: it ends at (70, 80), not at the finger's
  // (50, 60).
  frame(in, {finger_down(2, 50, 60), {T::kSecondaryDown, Key::kNone, 0, 70, 80}});
  EXPECT_EQ(in.pointer().y, 80);
  ASSERT_EQ(in.secondary_presses().size(), 1u);
  EXPECT_EQ(in.secondary_presses()[0].x, 70);
  EXPECT_EQ(in.taps().size(), 1u) << "a secondary press is no tap";
  frame(in, {});
  EXPECT_TRUE(in.secondary_presses().empty());
  // Unlike the presses, the pointer's place outlasts the frame.
  EXPECT_EQ(in.pointer().y, 80);
}

TEST(Fingers, TapsAndWheelLastOneFrame) {
  Input in;
  frame(in, {finger_down(1, 10, 20), {InputEvent::Type::kWheel, Key::kNone, 0, 0, 0, -1}});
  ASSERT_EQ(in.taps().size(), 1u);
  EXPECT_TRUE(in.taps()[0].pressed);
  EXPECT_EQ(in.taps()[0].x, 10);
  EXPECT_EQ(in.wheel(), std::vector<int>{-1});
  EXPECT_EQ(in.fingers().size(), 1u);
  // Lifting an unknown finger makes no tap and leaves finger 1, still down from the frame before,
  // in place.
  frame(in, {finger_up(7)});  // a finger that never went down
  EXPECT_TRUE(in.taps().empty());
  EXPECT_TRUE(in.wheel().empty());
  EXPECT_EQ(in.fingers().size(), 1u);
  EXPECT_FALSE(in.quit_requested());
  frame(in, {{InputEvent::Type::kQuit}});
  EXPECT_TRUE(in.quit_requested());
}

// --- Through the runtime -------------------------------------------------------------------

TEST(InputHandlers, KeyPressedRunsOncePerNewPressInOrder) {
  World w;
  w.add_kind("A");
  w.start({{"A", 0, 0}});
  w.log.clear();
  // Right goes down first although its number, 2, is above Left's 1, so handlers run in order of
  // number would show in the log. The second frame's down is a repeat and runs nothing.
  w.frame({key_down(Key::kRight), key_down(Key::kLeft)});
  w.frame({key_down(Key::kRight)});
  EXPECT_EQ(w.only({"key"}), (Log{"A.key(2)", "A.key(1)"}));
  EXPECT_TRUE(w.rt().input().held(Key::kRight));
}

TEST(InputHandlers, TapsReachTheInstanceUnderThePointerThroughTheView) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  RoomDef r;
  r.index = 0;
  r.views_enabled = true;
  // A screen point (x, y) lands on room (100 + x / 2, 200 + y / 2), so (110, 110) gives (155,
  // 255).
  r.view = View{100, 200, kScreenW / 2.0, kScreenH / 2.0};  // shows the room at twice the size
  r.layout = {{"A", 150, 250}, {"B", 110, 210}};
  w.rt().add_room(std::move(r));
  w.rt().set_room_order({0});
  w.rt().start(0);
  w.log.clear();

  w.frame({finger_down(1, 110, 110)});  // room (155, 255): on A only
  // Room (250, 350). A gets pointer_leave for this, and the later release, no longer over A, runs
  // no tap_released.
  w.frame({finger_move(1, 300, 300)});  // slides off A
  w.frame({finger_up(1, 300, 300)});

  EXPECT_EQ(w.only({"tap_pressed", "tap_released", "pointer_leave"}),
            (Log{"A.tap_pressed", "A.pointer_leave"}));
  // The global handlers do not ask where the finger is: B gets both without ever being under it.
  EXPECT_EQ(
      w.only({"global_pressed", "global_released"}),
      (Log{"A.global_pressed", "B.global_pressed", "A.global_released", "B.global_released"}));
}

TEST(InputHandlers, ReleasingOverTheInstanceRunsTapReleased) {
  World w;
  w.add_kind("A");
  w.start({{"A", 100, 100}});
  w.log.clear();
  w.frame({finger_down(1, 105, 105)});
  // The finger lifts where it went down, so the release counts for A and no pointer_leave runs,
  // even though the touch ends.
  w.frame({finger_up(1, 105, 105)});
  EXPECT_EQ(w.only({"tap_pressed", "tap_released", "pointer_leave"}),
            (Log{"A.tap_pressed", "A.tap_released"}));
}

}  // namespace
}  // namespace pel::test
