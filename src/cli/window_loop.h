// The game in a window, one pass at a time: the input that came, the frames that are due at
// 60 a second of game time whatever the display's rate (a fixed step and an accumulator), and
// the hold while the window is away. The desktop calls it in a loop; a page calls it once per
// animation frame.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "app/session.h"
#include "runtime/canvas_backend.h"

namespace pel {

class WindowLoop {
 public:
  using Poll = std::function<void(std::vector<InputEvent>&)>;

  // `screen` is the backend that shows a frame; `refresh` the display's rate in Hz (0 when not
  // known). Sets the game's clock, which leaves out the time spent away.
  WindowLoop(Session& session, CanvasBackend& screen, Poll poll, AudioOutput& speakers,
             double refresh);

  // One pass. False once the game is over: quit, the game ended, or the trace lost a line.
  bool run_once();
  // Whether the last pass found the window away (the game held still) ...
  bool away() const { return away_; }
  // ... and how many frames it stepped.
  int stepped() const { return stepped_; }
  // The game's work for each frame stepped so far, in milliseconds.
  const std::vector<double>& frame_ms() const { return frame_ms_; }

 private:
  double seconds() const;
  void step_and_show(bool shown);

  Session& session_;
  CanvasBackend& screen_;
  Poll poll_;
  AudioOutput& speakers_;
  double refresh_;
  NullCanvasBackend null_backend_;
  std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
  std::vector<InputEvent> events_;
  std::vector<double> frame_ms_;
  double accumulator_ = 0, last_ = 0, away_since_ = 0, away_total_ = 0;
  bool quit_ = false, away_ = false;
  int stepped_ = 0;
};

}  // namespace pel
