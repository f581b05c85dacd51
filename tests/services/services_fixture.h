// A headless game with its desktop services, driven by keys and taps, and an ad service that
// does what a test says.
#pragma once

#include <string>
#include <vector>

#include "services/ad_kinds.h"
#include "support/game_fixture.h"

namespace pel::testing {

class ServicesTest : public GameTest {
 protected:
  // One frame in which `key` goes down, and the next in which it comes up.
  void press(Key key) {
    session_->run_frame({{InputEvent::Type::kKeyDown, key}});
    session_->run_frame({{InputEvent::Type::kKeyUp, key}});
  }
  // A finger down at (x, y) for one frame, lifted in the next.
  void tap(double x, double y) {
    InputEvent down{InputEvent::Type::kFingerDown};
    down.finger = 7;
    down.x = x;
    down.y = y;
    InputEvent up = down;
    up.type = InputEvent::Type::kFingerUp;
    session_->run_frame({down});
    session_->run_frame({up});
  }
  int in_trace(const std::string& needle) {
    int n = 0;
    for (size_t at = trace().find(needle); at != std::string::npos;
         at = trace().find(needle, at + 1))
      ++n;
    return n;
  }
  // Whether the pair moves when right is held for a few frames (the game is not held).
  bool pair_moves() {
    const double before = the("player_left").x;
    frames(3, {Key::kRight});
    const bool moved = the("player_left").x != before;
    frames(30);  // back to rest
    return moved;
  }
};

// An ad service whose readiness the test sets; it counts what it is asked.
class ScriptedAds final : public AdService {
 public:
  void start(const std::string&, const std::string&) override { ++starts; }
  void load_interstitial() override { ++loads; }
  std::string interstitial_status() const override { return ready ? "Ready" : "Loading"; }
  void show_interstitial() override { ++shows; }

  bool ready = false;
  int starts = 0, loads = 0, shows = 0;
};

}  // namespace pel::testing
