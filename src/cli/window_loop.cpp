#include "cli/window_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pel {

WindowLoop::WindowLoop(Session& session, CanvasBackend& screen, Poll poll, AudioOutput& speakers,
                       double refresh)
    : session_(session),
      screen_(screen),
      poll_(std::move(poll)),
      speakers_(speakers),
      refresh_(refresh > 0 ? refresh : 60) {
  // Play goes on from where it stopped, as after any other hold.
  session_.rt().set_clock([this] { return (seconds() - away_total_) * 1000.0; });
  last_ = seconds();
  // The first frame is due at once: the window shows as soon as it can.
  accumulator_ = 1.0 / std::max(1, session_.rt().room_speed());
}

double WindowLoop::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
}

void WindowLoop::step_and_show(bool shown) {
  session_.step(events_);
  events_.clear();
  // Every frame runs its draw handlers; only the last of a catch-up batch is shown.
  session_.rt().canvas().set_backend(shown ? screen_ : static_cast<CanvasBackend&>(null_backend_));
  session_.draw();
  session_.rt().canvas().set_backend(screen_);
  session_.finish();
}

bool WindowLoop::run_once() {
  stepped_ = 0;
  if (quit_ || session_.rt().game_end_requested() || !session_.trace_ok()) return false;
  poll_(events_);
  bool leaving = false;
  for (const auto& e : events_) {
    if (e.type == InputEvent::Type::kQuit) quit_ = true;
    // Away from the window the game holds still, its sound too, until focus comes back.
    if (e.type == InputEvent::Type::kFocusLost || e.type == InputEvent::Type::kFocusGained) {
      const bool lost = e.type == InputEvent::Type::kFocusLost;
      if (lost && !away_) {
        away_since_ = seconds();
        leaving = true;
      }
      if (!lost && away_) away_total_ += seconds() - away_since_;
      speakers_.set_paused(away_ = lost);
    }
  }
  // One more frame takes the focus loss to the game, which opens its pause where it can, so
  // the window shows the held game and its menu while the player is away.
  if (leaving && away_) step_and_show(true);
  double now = seconds(), dt = now - last_;
  last_ = now;
  if (away_) {
    accumulator_ = 0;
    return true;
  }
  // Vsync delivers whole refresh periods with jitter: snap to them so the game steps evenly.
  double periods = std::round(dt * refresh_);
  if (periods >= 1 && std::abs(dt - periods / refresh_) < 0.002) dt = periods / refresh_;
  accumulator_ = std::min(accumulator_ + dt, 0.1);  // after a stall, catch up at most 0.1 s
  const double step = 1.0 / std::max(1, session_.rt().room_speed());
  const int steps = int(accumulator_ / step + 1e-6);
  accumulator_ -= steps * step;
  for (int i = 0; i < steps; ++i) {
    const double start = seconds();
    step_and_show(i + 1 == steps);
    frame_ms_.push_back((seconds() - start) * 1000.0);
    ++stepped_;
  }
  return true;
}

}  // namespace pel
