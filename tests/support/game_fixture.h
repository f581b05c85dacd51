// A headless game in a fresh save folder, driven frame by frame with held keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"

namespace pel::testing {

// A whole file; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::filesystem::path fresh_dir(const std::string& tag) {
  static int counter = 0;
  auto dir =
      std::filesystem::temp_directory_path() /
      ("pelmaxo-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class GameTest : public ::testing::Test {
 protected:
  // Starts the game and runs the start room until `room` is entered.
  void start(const std::string& room, int hd = 1, uint64_t seed = 7) {
    if (save_dir_.empty()) save_dir_ = fresh_dir("game");
    SessionOptions o;
    o.room = room;
    o.save_dir = save_dir_.string();
    o.seed = seed;
    o.hd = hd;
    o.trace_memory = true;
    o.services = services_;
    o.bot = bot_;
    o.dev = dev_;
    o.canvas = canvas_;
    std::string error;
    session_ = std::make_unique<Session>(o, &error);
    ASSERT_TRUE(session_->ok()) << error;
    for (int i = 0; i < 20 && rt().room_name() != room; ++i) frame();
    ASSERT_EQ(rt().room_name(), room);
  }
  void TearDown() override {
    session_.reset();
    if (!save_dir_.empty()) std::filesystem::remove_all(save_dir_);
  }

  Runtime& rt() { return session_->rt(); }
  Game& game() { return session_->game(); }
  Instance& the(const std::string& kind) {
    Instance* in = rt().first(kind);
    EXPECT_NE(in, nullptr) << "no " << kind;
    return *in;
  }

  // Runs one frame with the keys in `held` down and every other key up.
  void frame(std::vector<Key> held = {}) {
    std::vector<InputEvent> ev;
    for (Key k : {Key::kLeft, Key::kRight}) {
      bool want = std::find(held.begin(), held.end(), k) != held.end();
      if (want == down_[int(k)]) continue;
      down_[int(k)] = want;
      ev.push_back({want ? InputEvent::Type::kKeyDown : InputEvent::Type::kKeyUp, k});
    }
    session_->run_frame(ev);
  }
  void frames(int n, std::vector<Key> held = {}) {
    for (int i = 0; i < n; ++i) frame(held);
  }
  const std::string& trace() { return rt().trace().text(); }
  // How often a piece of text appears in the whole trace so far.
  int occurrences(const std::string& needle) {
    int n = 0;
    for (size_t pos = trace().find(needle); pos != std::string::npos;
         pos = trace().find(needle, pos + 1))
      ++n;
    return n;
  }
  // Trace lines of this frame only.
  std::vector<std::string> trace_lines_of_frame(long f) {
    std::vector<std::string> out;
    std::string prefix = "{\"f\":" + std::to_string(f) + ",";
    size_t pos = 0;
    const std::string& t = trace();
    while (pos < t.size()) {
      size_t end = t.find('\n', pos);
      std::string line = t.substr(pos, end - pos);
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
      pos = end == std::string::npos ? t.size() : end + 1;
    }
    return out;
  }

  std::filesystem::path save_dir_;
  ServiceOptions services_;  // what start() gives the session's services
  std::unique_ptr<Session> session_;
  bool bot_ = false;                 // the session plays itself
  bool dev_ = true;                  // the developer keys act (the tests drive rooms with them)
  CanvasBackend* canvas_ = nullptr;  // what the draw handlers draw on; nothing when null
  bool down_[int(Key::kCount)] = {};
};

inline int count_containing(const std::vector<std::string>& lines, const std::string& needle) {
  int n = 0;
  for (const auto& l : lines)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace pel::testing
