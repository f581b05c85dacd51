/*
 * The frame hook installed by the constructor latches touch_seen and then traces changed globals,
 * while playing() decides whether a frame adds to play_seconds.
 */
#include "game/game.h"

#include <algorithm>
#include <vector>

#include "game/room_table.h"

namespace pel {

Game::Game(Runtime& runtime) : rt(runtime) {
  rt.set_context(this);
  rt.set_frame_hook([this] {
    for (const auto& [id, finger] : rt.input().fingers()) touch_seen = touch_seen || id != 0;
    trace_changes();
  });
}

bool Game::playing() const {
  if (rt.frozen() || !is_play_room(rt.room_name())) return false;
  bool held = false;
  rt.each_instance([&](const Instance& in) { held = held || (in.modal && in.active); });
  return !held;
}

void Game::count_play_frame() {
  // At 60 frames a second a play frame adds 1/60; max keeps a speed of 0 from dividing by zero.
  if (playing()) play_seconds += 1.0 / std::max(1, rt.room_speed());
}

void Game::trace_changes() {
  Trace& t = rt.trace();
  if (!t.enabled()) return;
  if (!traced_once_ || g.score != traced_.score)
    t.begin(rt.frame(), "score").num("value", g.score).end();
  // Both for_each calls visit the fields in the same order, so index i pairs a new value with its
  // old one.
  std::vector<double> before;
  traced_.for_each([&](std::string_view, double v) { before.push_back(v); });
  size_t i = 0;
  g.for_each([&](std::string_view name, double v) {
    if (!traced_once_ || before[i] != v)
      t.begin(rt.frame(), "global").str("name", name).num("value", v).end();
    ++i;
  });
  traced_ = g;
  traced_once_ = true;
}

}  // namespace pel
