// The game drawn into a recording backend, with raw key events for the keys the game fixture
// does not hold.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "screens/recording_backend.h"
#include "support/game_fixture.h"

namespace pel::testing {

class ScreensTest : public GameTest {
 protected:
  // An empty room starts the game as a player does: the start room leads to the home screen.
  // A house interstitial would cover the screens under test, so ads fail to load by default.
  static ServiceOptions no_ads() {
    ServiceOptions s;
    s.ads_ready = false;
    return s;
  }
  void start_drawn(const std::string& room, const ServiceOptions& services = no_ads()) {
    if (save_dir_.empty()) save_dir_ = fresh_dir("screens");
    SessionOptions o;
    o.room = room;
    o.save_dir = save_dir_.string();
    o.trace_memory = true;
    o.canvas = &backend;
    o.services = services;
    std::string error;
    session_ = std::make_unique<Session>(o, &error);
    ASSERT_TRUE(session_->ok()) << error;
    const std::string want = room.empty() ? "home" : room;
    for (int i = 0; i < 20 && rt().room_name() != want; ++i) frame();
    ASSERT_EQ(rt().room_name(), want);
  }
  // The game closed and started again on the same saves.
  void restart(const std::string& room = "", const ServiceOptions& services = no_ads()) {
    session_.reset();
    start_drawn(room, services);
  }
  void write_save(const std::string& name, const std::string& text) {
    if (save_dir_.empty()) save_dir_ = fresh_dir("screens");
    std::ofstream(save_dir_ / name) << text;
  }
  // Finger 0 goes down at (x, y) this frame and comes up there the next.
  void tap(double x, double y) {
    session_->run_frame({{InputEvent::Type::kFingerDown, Key::kNone, 0, x, y}});
    session_->run_frame({{InputEvent::Type::kFingerUp, Key::kNone, 0, x, y}});
  }
  void finger(InputEvent::Type type, double x, double y) {
    session_->run_frame({{type, Key::kNone, 0, x, y}});
  }
  int room_index(const std::string& name) { return rt().room_by_name(name)->index; }
  // One frame in which `key` goes down (and comes up again at the start of the next).
  void press(Key key) {
    session_->run_frame({{InputEvent::Type::kKeyDown, key}});
    session_->run_frame({{InputEvent::Type::kKeyUp, key}});
  }
  // The frames (of this run) in which a room was entered, by trace.
  long frame_of_room_entry(const std::string& name) {
    const std::string needle = "\"ev\":\"room\",\"name\":\"" + name + "\"";
    const std::string& t = trace();
    size_t at = t.rfind(needle);
    if (at == std::string::npos) return -1;
    size_t line = t.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    return std::stol(t.substr(line + 5));
  }

  RecordingBackend backend;
};

}  // namespace pel::testing
