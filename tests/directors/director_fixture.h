// A headless game entered straight into a play room, with a chosen stored highscore, score,
// network and canvas. Kinds the directors create that the game does not register yet are
// stood in by plain instances, so their creation shows in the trace.
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "directors/director.h"
#include "support/game_fixture.h"

namespace pel::testing {

// One create line of the trace.
struct Made {
  std::string kind;
  double x = 0;
  double y = 0;
  bool operator==(const Made&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Made& m) {
  return os << m.kind << "(" << m.x << ", " << m.y << ")";
}

// Every kind the training and endless patterns are made of.
inline const std::set<std::string> kPatternKinds = {"collision_2",
                                                    "collision_1",
                                                    "collision_1big",
                                                    "collision_2big",
                                                    "collision_4",
                                                    "collision_3",
                                                    "obstacle_left_anim",
                                                    "obstacle_right_anim",
                                                    "d_right",
                                                    "d_left",
                                                    "pointHD",
                                                    "point"};

class DirectorTest : public GameTest {
 protected:
  struct Entry {
    std::optional<int> highscore = 1;  // what score.ini holds; none: no file
    int score = 0;                     // the run's score as the room is entered
    bool network = true;
    bool with_pair = false;  // keep the players (without them nothing scores or kills)
    CanvasBackend* canvas = nullptr;
  };

  void enter(const std::string& room, const Entry& e) {
    session_.reset();
    if (!save_dir_.empty()) std::filesystem::remove_all(save_dir_);
    save_dir_ = fresh_dir("directors");
    if (e.highscore) std::ofstream(save_dir_ / "score.ini") << *e.highscore << "\n";
    SessionOptions o;
    o.room = room;
    o.save_dir = save_dir_.string();
    o.seed = 7;
    o.trace_memory = true;
    o.canvas = e.canvas;
    o.services.network = e.network;
    std::string error;
    indexed_ = 0;
    by_frame_.clear();
    session_ = std::make_unique<Session>(o, &error);
    ASSERT_TRUE(session_->ok()) << error;
    for (const char* k : {"stageupHD1", "stageup", "stageuparrivo", "pressleft"}) stand_in(k);
    for (const std::string& k : kPatternKinds) stand_in(k);
    game().g.score = e.score;
    for (int i = 0; i < 20 && rt().room_name() != room; ++i) frame();
    ASSERT_EQ(rt().room_name(), room);
    entered_ = rt().frame();
    if (!e.with_pair)
      for (const char* p : {"player_left", "player_right"})
        if (Instance* in = rt().first(p)) rt().destroy(*in);
  }
  void enter(const std::string& room) { enter(room, Entry{}); }

  Director& director(const std::string& kind) { return dynamic_cast<Director&>(the(kind)); }

  // Fires a director timer in the next frame.
  void fire(Director& d, int timer) {
    d.set_timer(timer, 1);
    frame();
  }

  // The trace lines of a frame; the trace is indexed as it grows, so long runs stay fast.
  const std::vector<std::string>& lines_of(long f) {
    const std::string& t = trace();
    if (t.size() < indexed_) indexed_ = 0, by_frame_.clear();
    while (indexed_ < t.size()) {
      size_t end = t.find('\n', indexed_);
      if (end == std::string::npos) break;
      std::string line = t.substr(indexed_, end - indexed_);
      by_frame_[long(num_field(line, "f"))].push_back(std::move(line));
      indexed_ = end + 1;
    }
    return by_frame_[f];
  }

  // The instances of the given kinds created in a frame, in order.
  std::vector<Made> made_in(long f, const std::set<std::string>& kinds) {
    std::vector<Made> out;
    for (const std::string& line : lines_of(f)) {
      if (line.find("\"ev\":\"create\"") == std::string::npos) continue;
      Made m{text_field(line, "kind"), num_field(line, "x"), num_field(line, "y")};
      if (kinds.count(m.kind)) out.push_back(m);
    }
    return out;
  }
  std::vector<Made> made_in(long f, const std::string& kind) {
    return made_in(f, std::set<std::string>{kind});
  }
  // Removes what the patterns made, so that long runs do not pile up instances.
  void clear_patterns() {
    for (const std::string& k : kPatternKinds)
      rt().each(k, [&](Instance& in) { rt().destroy(in); });
  }
  int count_in(long f, const std::string& needle) { return count_containing(lines_of(f), needle); }

  static std::string text_field(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":\"";
    size_t at = line.find(k);
    if (at == std::string::npos) return "";
    at += k.size();
    return line.substr(at, line.find('"', at) - at);
  }
  static double num_field(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    size_t at = line.find(k);
    return at == std::string::npos ? 0 : std::stod(line.substr(at + k.size()));
  }

  long entered_ = 0;  // the frame the room was entered in

 private:
  size_t indexed_ = 0;
  std::map<long, std::vector<std::string>> by_frame_;

  class StandIn : public Instance {
    void on_draw() override {}
  };
  void stand_in(const std::string& kind) {
    if (rt().kinds().find(kind) == kNoKind) rt().kinds().add<StandIn>(kind);
  }
};

}  // namespace pel::testing
