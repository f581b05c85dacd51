/*
 * Feeds hand-built SDL events to an SdlEventTranslator and checks the InputEvents it appends.
 * Small builders fill in the SDL fields a case needs, and run() passes a batch through one
 * translator at a fixed window size. The translator remembers what is held between events, so
 * order within a batch matters, and a second run() on the same translator carries on from the
 * state the first one left. Window points come out in a 720x1280 space. The last test takes its
 * events from SDL's own queue instead, through a virtual controller.
 */
#include "platform/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_handles.h"

namespace pel {
namespace {

using Type = InputEvent::Type;

SDL_Event key(uint32_t type, SDL_Keycode sym, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = uint8_t(repeat);
  return e;
}

SDL_Event mouse_button(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT,
                       uint32_t which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the window, unlike the mouse's pixels: 0.5 across 1920 is pixel 960.
// The touch device is the same for all fingers here, so only the finger id tells them apart.
SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 1920x1080 window: the screen sits in a 608x1080 box starting at x 656.
constexpr int kWinW = 1920, kWinH = 1080;

// Returns only this batch's results, while held keys, buttons and fingers stay in t. Tests that
// check a release in a later batch rely on that.
std::vector<InputEvent> run(SdlEventTranslator& t, const std::vector<SDL_Event>& events) {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : events) t.translate(e, kWinW, kWinH, out);
  return out;
}

// Seven events leave five: the repeat of left and the unmapped z vanish without a placeholder, so
// the indices below are positions among the survivors. The keypad's Enter comes out as the plain
// Enter key.
TEST(SdlEvents, KeysMapAndRepeatsAndUnknownKeysAreDropped) {
  SdlEventTranslator t;
  auto out =
      run(t, {key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_LEFT, 1), key(SDL_KEYDOWN, SDLK_z),
              key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_KP_ENTER),
              key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYDOWN, SDLK_p)});
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].type, Type::kKeyDown);
  EXPECT_EQ(out[0].key, Key::kLeft);
  EXPECT_EQ(out[1].type, Type::kKeyUp);
  EXPECT_EQ(out[1].key, Key::kLeft);
  EXPECT_EQ(out[2].key, Key::kEnter);
  EXPECT_EQ(out[3].key, Key::kF11);
  EXPECT_EQ(out[4].key, Key::kP);
}

// A window point maps as (x - 656) / 608 * 720 across and y / 1080 * 1280 down, so (960, 540)
// becomes (360, 640). The same motion to x 656 is a pointer move before the left press and a
// finger move after it, and a right click in between does not end the hold. The right button's
// release and the motion SDL makes up from touch give nothing, which leaves five results of seven.
TEST(SdlEvents, LeftMouseIsFingerZeroAndTheRightButtonAndBareMotionOnlyMoveThePointer) {
  SdlEventTranslator t;
  auto out = run(t, {
                        mouse_motion(656, 0),                               // not held: pointer
                        mouse_button(SDL_MOUSEBUTTONDOWN, 656 + 304, 540),  // centre of the box
                        mouse_button(SDL_MOUSEBUTTONDOWN, 656 + 608, 0, SDL_BUTTON_RIGHT),
                        mouse_button(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT),
                        mouse_motion(656, 0),
                        mouse_motion(900, 900, SDL_TOUCH_MOUSEID),  // touch already reported
                        mouse_button(SDL_MOUSEBUTTONUP, 656 + 608, 1080),
                    });
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].type, Type::kPointerMove);
  EXPECT_DOUBLE_EQ(out[0].x, 0);
  EXPECT_EQ(out[1].type, Type::kFingerDown);
  EXPECT_EQ(out[1].finger, 0);
  EXPECT_DOUBLE_EQ(out[1].x, 360);
  EXPECT_DOUBLE_EQ(out[1].y, 640);
  EXPECT_EQ(out[2].type, Type::kSecondaryDown);
  EXPECT_DOUBLE_EQ(out[2].x, 720);
  EXPECT_DOUBLE_EQ(out[2].y, 0);
  EXPECT_EQ(out[3].type, Type::kFingerMove);
  EXPECT_DOUBLE_EQ(out[3].x, 0);
  EXPECT_DOUBLE_EQ(out[3].y, 0);
  EXPECT_EQ(out[4].type, Type::kFingerUp);
  EXPECT_DOUBLE_EQ(out[4].x, 720);
  EXPECT_DOUBLE_EQ(out[4].y, 1280);
}

// SDL's finger ids can be any number, so each is given a small one on going down and keeps it
// until it goes up. Numbering starts at 1 because 0 is the left mouse button. Finger 1002 stays 2
// even after 1 is freed, and the next finger down takes the lowest free number. Motion of a finger
// that never went down is dropped, hence six results of seven.
TEST(SdlEvents, TouchFingersKeepSmallIdsWhileHeld) {
  SdlEventTranslator t;
  auto out = run(t, {
                        finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f),
                        finger(SDL_FINGERDOWN, 1002, 0.5f, 0.25f),
                        finger(SDL_FINGERUP, 1001, 0.5f, 0.5f),
                        finger(SDL_FINGERMOTION, 1002, 0.5f, 0.75f),
                        finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f),    // takes the freed id 1
                        finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f),  // never went down
                        finger(SDL_FINGERUP, 1002, 0.5f, 1.0f),
                    });
  ASSERT_EQ(out.size(), 6u);
  const struct {
    Type type;
    int finger;
    double y;
  } expected[] = {
      {Type::kFingerDown, 1, 640}, {Type::kFingerDown, 2, 320}, {Type::kFingerUp, 1, 640},
      {Type::kFingerMove, 2, 960}, {Type::kFingerDown, 1, 640}, {Type::kFingerUp, 2, 1280},
  };
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].type, expected[i].type);
    EXPECT_EQ(out[i].finger, expected[i].finger);
    // Every tracked finger is at 0.5 across: pixel 960, then (960 - 656) / 608 * 720 = 360. Down
    // the window, 0.25 is pixel 270 and comes out as 320. Touch coordinates start as floats, so a
    // small tolerance is allowed.
    EXPECT_NEAR(out[i].x, 360, 1e-3);
    EXPECT_NEAR(out[i].y, expected[i].y, 1e-3);
  }
}

// Only the sign of the wheel's movement counts: 3 notches in one event give a single step of 1. A
// flipped event has its sign turned round, so 2 becomes -1.
TEST(SdlEvents, WheelStepsFollowTheUsersDirectionAndQuitIsReported) {
  SdlEventTranslator t;
  SDL_Event up{}, flipped{}, quit{};
  up.type = flipped.type = SDL_MOUSEWHEEL;
  up.wheel.y = 3;
  flipped.wheel.y = 2;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  quit.type = SDL_QUIT;
  auto out = run(t, {up, flipped, quit});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, Type::kWheel);
  EXPECT_EQ(out[0].wheel, 1);
  EXPECT_EQ(out[1].wheel, -1);
  EXPECT_EQ(out[2].type, Type::kQuit);
}

SDL_Event window_event(uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(SdlEvents, FocusChangesReachTheLoopAndOtherWindowEventsDoNot) {
  SdlEventTranslator t;
  auto out = run(t, {window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_MOVED),
                     window_event(SDL_WINDOWEVENT_FOCUS_GAINED)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, Type::kFocusLost);
  EXPECT_EQ(out[1].type, Type::kFocusGained);
}

// The surface's size sets the box, but results stay in 720x1280 units. The scale is 1080 / 1280,
// so 960 becomes 810 pixels wide, and pixel 960 lies 405 into it: 405 / 810 * 720 = 360.
TEST(SdlEvents, PointsMapThroughTheDrawingSurfacesLetterbox) {
  SdlEventTranslator t;
  // A 960x1280 surface fills the 1920x1080 window's middle 810 pixels, from x 555.
  t.set_surface_size(960, 1280);
  auto out = run(t, {mouse_button(SDL_MOUSEBUTTONDOWN, 555 + 405, 540)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].x, 360, 1e-9);
  EXPECT_NEAR(out[0].y, 640, 1e-9);
}

SDL_Event pad_button(uint32_t type, int button, SDL_JoystickID pad = 3) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = uint8_t(button);
  return e;
}

// lean runs from -1 (left or up) to 1. Scaling by 32767 rather than 32768 keeps both ends within
// int16_t; 0.4 becomes 13106.
SDL_Event pad_axis(int axis, double lean, SDL_JoystickID pad = 3) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = uint8_t(axis);
  e.caxis.value = int16_t(lean * 32767);
  return e;
}

SDL_Event pad_removed(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

struct KeyEvent {
  Type type;
  Key key;
};

// A size mismatch stops this helper before it indexes past the shorter list, but an ASSERT here
// returns only from the helper, so the calling test goes on.
void expect_keys(const std::vector<InputEvent>& out, const std::vector<KeyEvent>& expected) {
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].type, expected[i].type);
    EXPECT_EQ(out[i].key, expected[i].key);
  }
}

TEST(SdlEvents, PadButtonsAreTheGamesKeys) {
  const struct {
    int button;
    Key key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::kLeft},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::kRight},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::kRight},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::kUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::kDown},
      {SDL_CONTROLLER_BUTTON_A, Key::kEnter},
      {SDL_CONTROLLER_BUTTON_B, Key::kBackspace},
      {SDL_CONTROLLER_BUTTON_START, Key::kEscape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // A new translator for each button keeps the cases independent, since several buttons share
    // one key.
    SdlEventTranslator t;
    expect_keys(run(t, {pad_button(SDL_CONTROLLERBUTTONDOWN, c.button),
                        pad_button(SDL_CONTROLLERBUTTONUP, c.button)}),
                {{Type::kKeyDown, c.key}, {Type::kKeyUp, c.key}});
  }
  SdlEventTranslator t;
  EXPECT_TRUE(run(t, {pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X),
                      pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)})
                  .empty());
}

// Only a change of side makes key events. From rest 0.3 presses nothing and 0.4 presses right;
// going from 0.9 to -0.5 in one event lets go of right before pressing left, so the two are never
// down together. Falling back to -0.34 already counts as letting go.
TEST(SdlEvents, TheLeftStickLeansPastItsDeadZoneToASide) {
  SdlEventTranslator t;
  expect_keys(
      run(t, {pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.3),  // inside the dead zone
              pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 1.0),  // up and down move nothing
              pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0), pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.4),
              pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9),   // still right: no repeat
              pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -0.5),  // straight across
              pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -0.34)}),
      {{Type::kKeyDown, Key::kRight},
       {Type::kKeyUp, Key::kRight},
       {Type::kKeyDown, Key::kLeft},
       {Type::kKeyUp, Key::kLeft}});
}

// A key goes down with its first holder and up with its last. After the first batch only the
// shoulder still holds left, so no key up has been sent yet; the shoulder's release in the second
// batch sends it.
TEST(SdlEvents, AKeyHeldTwiceGoesUpOnlyWhenBothLetGo) {
  SdlEventTranslator t;
  // The keyboard's arrow, the d-pad, the shoulder and the stick all hold left.
  expect_keys(run(t, {key(SDL_KEYDOWN, SDLK_LEFT),
                      pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                      pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
                      pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0), key(SDL_KEYUP, SDLK_LEFT),
                      pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                      pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0)}),
              {{Type::kKeyDown, Key::kLeft}});
  expect_keys(run(t, {pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
                      key(SDL_KEYUP, SDLK_LEFT)}),  // a second release changes nothing
              {{Type::kKeyUp, Key::kLeft}});
}

// Holds are kept per pad as well as per button, so removing a pad drops its own holds and no
// others. The presses come from pad 3 unless 4 is given.
TEST(SdlEvents, BothShouldersSpreadAndAPadPulledOutLetsGoOfAllItHeld) {
  SdlEventTranslator t;
  expect_keys(
      run(t, {pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
              pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
              pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
              // a second pad holds right too, and the keyboard holds Enter
              pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 4),
              key(SDL_KEYDOWN, SDLK_RETURN)}),
      {{Type::kKeyDown, Key::kLeft}, {Type::kKeyDown, Key::kRight}, {Type::kKeyDown, Key::kEnter}});
  // Pad 3 goes: left is free, right and Enter are still held by the others.
  expect_keys(run(t, {pad_removed(3)}), {{Type::kKeyUp, Key::kLeft}});
  // Pad 3 is already gone, so its late release of A finds nothing to let go of. Enter goes up
  // because the keyboard was its last holder.
  expect_keys(run(t, {pad_removed(4), key(SDL_KEYUP, SDLK_RETURN),
                      pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}),
              {{Type::kKeyUp, Key::kRight}, {Type::kKeyUp, Key::kEnter}});
}

// Through SDL itself: a virtual pad plugged in, pressed and pulled out.
TEST(SdlEvents, APluggedPadOpensAndItsRemovalClosesItAndLetsGo) {
  // Declared before the translator so that it is destroyed after it.
  SdlSubsystem pads(SDL_INIT_GAMECONTROLLER);
  ASSERT_TRUE(pads.ok()) << SDL_GetError();
  const int device =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  // Drains SDL's queue and adds to out across calls, so the first check of out also shows that
  // plugging the pad in made no input events of its own.
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) t.translate(e, kWinW, kWinH, out);
  };
  pump();
  ASSERT_EQ(t.controller_count(), 1);
  // SDL finds a joystick by instance id only while it is open, so a non-null result shows that the
  // translator opened the pad. The id has to be looked up because attaching returns a device
  // index, which is a different number.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  SDL_JoystickUpdate();
  pump();
  expect_keys(out, {{Type::kKeyDown, Key::kRight}});
  // Drops the key down already checked, so that what follows holds only what the removal causes.
  // The button is never released: the key up must come from the pad going away.
  out.clear();
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(t.controller_count(), 0);
  expect_keys(out, {{Type::kKeyUp, Key::kRight}});
}

}  // namespace
}  // namespace pel
