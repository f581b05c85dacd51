// Input as the platform delivers it, already in logical screen units (720x1280).
#pragma once

namespace pel {

enum class Key {
  kNone,
  kLeft,
  kRight,
  kUp,
  kDown,
  kBackspace,
  kSpace,
  kEscape,
  kEnter,
  kR,
  kQ,
  kN,
  kI,
  kO,
  kP,
  kL,  // developer keys for the leaderboard, sharing and rating
  kS,
  kV,
  kF,
  kF11,
  kCount
};

struct InputEvent {
  enum class Type {
    kKeyDown,
    kKeyUp,
    kFingerDown,  // a touch or the left mouse button; finger 0 is the mouse
    kFingerUp,
    kFingerMove,
    kWheel,          // wheel: +1 up, -1 down
    kPointerMove,    // the mouse moved with no button held: only the pointer's place changes
    kSecondaryDown,  // the right mouse button went down
    kQuit,           // window closed
    kFocusLost,      // the window stopped receiving input: the loop pauses the game
    kFocusGained,    // and resumes it when it comes back
  };
  Type type = Type::kKeyDown;
  Key key = Key::kNone;
  int finger = 0;
  double x = 0;  // logical screen units; may lie outside 0..720 in the letterbox bars
  double y = 0;
  int wheel = 0;
};

}  // namespace pel
