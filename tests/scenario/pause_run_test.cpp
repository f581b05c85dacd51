// The pause resumed, or the quit question answered "no", holds the game: the real binary's
// trace with the held stretch is the trace without it, shifted by the held frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace pel {
namespace {

// One trace event, split so that its frame number can be shifted while the rest of the line is
// still compared character for character.
struct Line {
  long f;
  std::string ev;
  std::string rest;  // everything after the event's name
};

// Every line starts {"f":N,"ev":"NAME" (the trace's own format).
std::vector<Line> parse(const std::string& trace) {
  std::vector<Line> out;
  std::istringstream in(trace);
  for (std::string l; std::getline(in, l);) {
    const size_t comma = l.find(',');
    const size_t name = l.find("\"ev\":\"");
    // Skips the six characters of "ev":" to reach the name. If that marker was not found, the sum
    // wraps round to a small index, which is harmless because the check below rejects the line.
    const size_t name_end = l.find('"', name + 6);
    if (l.rfind("{\"f\":", 0) != 0 || comma == std::string::npos || name == std::string::npos ||
        name_end == std::string::npos) {
      ADD_FAILURE() << "not a trace line: " << l;
      continue;
    }
    // The rest begins at the quote that closes the name: {"f":12,"ev":"room","name":"home"} gives
    // 12, room and ","name":"home"}.
    out.push_back({std::stol(l.substr(5, comma - 5)), l.substr(name + 6, name_end - name - 6),
                   l.substr(name_end)});
  }
  return out;
}

// Puts a line back into one comparable string, with whatever frame number it carries by then.
std::string text(const Line& l) {
  return std::to_string(l.f) + " " + l.ev + l.rest;
}

struct Held {
  const char* room;
  bool bot;
  // "pause": Escape pauses, Escape resumes; "pause-enter": Escape pauses, Enter on the focused
  // Resume; "question": Escape asks, Escape answers no; "answer": Backspace asks, --answer no
  const char* how;
  long opened;  // the frame the key goes down
  long frames;  // held: the frames after the opening one, through the answer's
};

void PrintTo(const Held& h, std::ostream* os) {
  *os << h.room << (h.bot ? " --bot" : "") << " " << h.how << " at " << h.opened << " for "
      << h.frames;
}

class HeldRun : public ::testing::TestWithParam<Held> {
 protected:
  void SetUp() override { dir_ = testing::fresh_dir("held"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the binary once and returns its parsed trace. Seed and room are the same for each call,
  // and each name gets its own save folder, so neither run starts from what the other saved. The
  // extra arguments must begin with a space.
  std::vector<Line> run(const std::string& name, long frames, const std::string& extra) {
    const Held& h = GetParam();
    const auto save = dir_ / ("save-" + name);
    std::filesystem::create_directories(save);
    const std::string cmd = std::string(PELMAXO_BIN) + " --headless --seed 5 --frames " +
                            std::to_string(frames) + " --room " + h.room + (h.bot ? " --bot" : "") +
                            " --save-dir " + save.string() + extra + " --trace " +
                            (dir_ / name).string() + " 2>" + (dir_ / "err").string();
    const int status = std::system(cmd.c_str());
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n"
                                                               << testing::slurp(dir_ / "err");
    return parse(testing::slurp(dir_ / name));
  }
  std::filesystem::path dir_;
};

TEST_P(HeldRun, GoesOnExactlyWhereItStopped) {
  const Held& h = GetParam();
  constexpr long kFrames = 720;
  const std::string script = (dir_ / "input.txt").string();
  const std::string how = h.how;
  const bool pause = how.starts_with("pause");
  const char* open_key = how == "answer" ? "backspace" : "escape";
  const char* close_key = how == "pause-enter" ? "enter" : "escape";
  std::string extra;
  {
    // The inner block closes the stream, so the script is flushed to disk before the binary reads
    // it.
    std::ofstream in(script);
    in << h.opened << " down " << open_key << "\n" << h.opened + 1 << " up " << open_key << "\n";
    if (how == "answer")
      extra = " --answer no";
    else
      in << h.opened + h.frames << " down " << close_key << "\n"
         << h.opened + h.frames + 1 << " up " << close_key << "\n";
  }
  const std::vector<Line> plain = run("plain", kFrames, "");
  // Runs longer by the held frames, so that both runs play 720 frames: with 30 held, frame 750
  // here answers to frame 720 of the plain run.
  const std::vector<Line> held = run("held", kFrames + h.frames, extra + " --input " + script);

  const std::string opens = pause ? "pause" : "question", closes = pause ? "resume" : "answer";
  std::vector<std::string> expected, got;
  // The end line is left out on both sides, because the two runs differ in length.
  for (const Line& l : plain)
    if (l.ev != "end") expected.push_back(text(l));
  bool opened = false, closed = false;
  // Taken by value, as the frame number is changed below.
  for (Line l : held) {
    // Each such event overwrites the flag, so a later opening at another frame fails the test too.
    if (l.ev == opens) opened = l.f == h.opened;
    if (l.ev == closes)
      closed = l.f == h.opened + h.frames && (pause || l.rest.find("\"no\"") != std::string::npos);
    if (l.ev == opens || l.ev == closes || l.ev == "end") continue;
    // Opened at 300 for 30, this drops 301 to 330; 331 then becomes 301, while lines up to 300
    // keep their number.
    if (l.f > h.opened && l.f <= h.opened + h.frames) continue;  // the held frames
    if (l.f > h.opened) l.f -= h.frames;
    got.push_back(text(l));
  }
  ASSERT_TRUE(opened && closed) << opens << " at " << h.opened << " and " << closes << " "
                                << h.frames << " frames later";
  // Keeps two nearly empty traces from passing as equal.
  ASSERT_GT(expected.size(), 2000u);
  // Stops at the first difference and within the shorter list; the size check after it catches
  // missing or surplus lines.
  for (size_t i = 0; i < std::min(expected.size(), got.size()); ++i)
    ASSERT_EQ(got[i], expected[i]) << "line " << i << " of the shifted trace";
  EXPECT_EQ(got.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(RoomsAndBot, HeldRun,
                         ::testing::Values(Held{"game_playHD", false, "pause", 300, 30},
                                           Held{"game_playHD", true, "pause", 300, 30},
                                           Held{"game_playHD7", false, "pause", 300, 30},
                                           Held{"game_playHD7", true, "pause-enter", 300, 30},
                                           Held{"game_playHD25", true, "pause", 300, 30},
                                           Held{"game_play", true, "pause-enter", 300, 30},
                                           Held{"home", false, "question", 300, 30},
                                           Held{"home", true, "question", 300, 30},
                                           Held{"game_playHD", true, "answer", 250, 1}),
                         [](const ::testing::TestParamInfo<Held>& p) {
                           // Test names allow no hyphen, hence pause_enter. Names must also be
                           // unique, and frame numbers are not part of them, so two cases
                           // differing only there would clash.
                           return std::string(p.param.room) + (p.param.bot ? "_bot_" : "_") +
                                  (std::string(p.param.how) == "pause-enter" ? "pause_enter"
                                                                             : p.param.how);
                         });

}  // namespace
}  // namespace pel
