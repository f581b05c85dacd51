// The rooms the benchmarks play: the training room with the pair sweeping, and a play room
// late in a run with its score held between two bounds and the power form kept on.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"

namespace pel::bench {

// Plays from the start room into `room`, saving into `save_dir` (by default one shared folder).
inline std::unique_ptr<Session> play_room(CanvasBackend* canvas, const char* room = "game_playHD",
                                          std::string save_dir = {}) {
  static const auto dir = std::filesystem::temp_directory_path() / "pelmaxo-bench";
  SessionOptions o;
  o.room = room;
  o.save_dir = save_dir.empty() ? dir.string() : std::move(save_dir);
  o.canvas = canvas;
  o.dev = true;  // the busy rooms keep the power form with Q
  auto s = std::make_unique<Session>(o);
  while (s->rt().room_name() != room) s->run_frame();
  return s;
}

// The pair sweeps: 20 frames right, 20 both, 20 left, 10 at rest, over and over.
inline std::vector<InputEvent> keys_for(long frame) {
  using T = InputEvent::Type;
  switch (frame % 70) {
    case 0:
      return {{T::kKeyDown, Key::kRight}};
    case 20:
      return {{T::kKeyDown, Key::kLeft}};
    case 40:
      return {{T::kKeyUp, Key::kRight}};
    case 60:
      return {{T::kKeyUp, Key::kLeft}};
    default:
      return {};
  }
}

// The training room with the pair sweeping.
struct SweepRoom {
  std::unique_ptr<Session> s;
  explicit SweepRoom(CanvasBackend* canvas = nullptr) : s(play_room(canvas)) {}
  auto keys() {
    return [this] { return keys_for(s->rt().frame()); };
  }
};

// A play room late in a run. The pair keeps to the power form, so obstacles shatter into
// shards and sparks instead of ending the run.
struct BusyRoom {
  std::unique_ptr<Session> s;
  int low, high;
  BusyRoom(CanvasBackend* canvas, const char* room, int low_score, int high_score,
           std::string save_dir = {})
      : s(play_room(canvas, room, std::move(save_dir))), low(low_score), high(high_score) {
    for (int i = 0; i < 600; ++i) s->run_frame(next_keys());  // fill the room first
  }
  // The endless room above 150 points: everything falls at full speed on the shortest interval.
  explicit BusyRoom(CanvasBackend* canvas = nullptr)
      : BusyRoom(canvas, "game_play", 151, 1 << 30) {}
  // Keeps the power form from running out (its steady timers are held up), so a long run never
  // sees the pair come back and die.
  bool hold_power = false;
  std::vector<InputEvent> next_keys() {
    using T = InputEvent::Type;
    int& score = s->game().g.score;
    if (score < low || score > high) score = low;
    if (hold_power) {
      for (const auto& [kind, timer] : {std::pair{"power_pleft", 3}, std::pair{"power_pright", 1}})
        if (Instance* sq = s->rt().first(kind); sq && sq->timer(timer) > 0)
          sq->set_timer(timer, std::max(sq->timer(timer), 60));
    }
    auto ev = keys_for(s->rt().frame());
    ev.push_back({s->rt().exists("player_left") ? T::kKeyDown : T::kKeyUp, Key::kQ});
    return ev;
  }
  auto keys() {
    return [this] { return next_keys(); };
  }
};

// The busiest level: level 25 between 21 and 99 points (its finish is 100), the square kinds and
// the opening pair at 23 units a frame and up.
inline BusyRoom level25(CanvasBackend* canvas = nullptr) {
  return BusyRoom(canvas, "game_playHD25", 21, 99);
}

}  // namespace pel::bench
