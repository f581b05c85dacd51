// The button screens through the keyboard: arrow keys move the focus ring, Enter presses the
// button it is on, and the whole run is the run of a finger tapping that button.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_fixture.h"

namespace pel {
namespace {

// Each key goes down at its frame and up at the next; the first one at frame 30.
std::string key_script(const std::vector<std::string>& keys) {
  std::ostringstream s;
  long f = 30;
  for (const std::string& k : keys) {
    s << f << " down " << k << "\n" << f + 1 << " up " << k << "\n";
    f += 10;
  }
  return s.str();
}

std::string run_trace(const std::filesystem::path& dir, const std::string& name,
                      const std::string& script) {
  std::ofstream(dir / (name + ".txt")) << script;
  const std::string cmd = std::string(PELMAXO_BIN) + " --headless --frames 160 --save-dir " +
                          (dir / (name + "-save")).string() + " --input " +
                          (dir / (name + ".txt")).string() + " --trace " +
                          (dir / (name + ".trace")).string();
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  return testing::slurp(dir / (name + ".trace"));
}

struct KeysAndTap {
  const char* name;
  std::vector<std::string> keys;  // the last is enter
  double x, y;                    // the button a finger would tap, the frame after that enter
  const char* room;               // where it leads; null: it opens a screen over home
};

void PrintTo(const KeysAndTap& c, std::ostream* os) {
  *os << c.name;
}

class MenuKeys : public ::testing::TestWithParam<KeysAndTap> {};

TEST_P(MenuKeys, EnterOnTheFocusedButtonIsATapOnIt) {
  const KeysAndTap& c = GetParam();
  const auto dir = testing::fresh_dir("menu-keys");
  const long tap_frame = 30 + 10 * long(c.keys.size() - 1) + 1;
  const std::string keys = run_trace(dir, "keys", key_script(c.keys));
  const std::string tap = run_trace(
      dir, "tap",
      std::to_string(tap_frame) + " tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
  if (c.room) {
    EXPECT_NE(keys.find(std::string("\"ev\":\"room\",\"name\":\"") + c.room + "\""),
              std::string::npos)
        << keys;
  }
  EXPECT_EQ(keys, tap);
  std::filesystem::remove_all(dir);
}

// A fresh install's home: menu, play and endless in a row, EASY alone below, then the row of
// sound, leaderboard, share and rate, and last the settings gear of the top corner.
INSTANTIATE_TEST_SUITE_P(
    Home, MenuKeys,
    ::testing::Values(
        KeysAndTap{"first_arrow_shows_the_ring_on_menu", {"down", "enter"}, 130, 470, "menuu"},
        KeysAndTap{"down_to_easy", {"down", "down", "enter"}, 108, 650, "game_playHD"},
        KeysAndTap{"right_to_play", {"up", "right", "enter"}, 360, 470, "game_playHD"},
        KeysAndTap{"down_to_the_nearest_below_then_back_in_reading_order",
                   {"up", "right", "right", "down", "left", "up", "enter"},
                   590,
                   470,
                   "game_play"},
        KeysAndTap{"down_past_the_floor_to_the_gear",
                   {"down", "down", "down", "down", "enter"},
                   658,
                   62,
                   nullptr}));

TEST(MenuKeys, TheRingHoldsStillWhileTheQuitQuestionIsOpen) {
  const auto dir = testing::fresh_dir("menu-keys-question");
  // The ring on the menu button, the question, an arrow and Escape's "no" into it, then Enter.
  const std::string trace =
      run_trace(dir, "question", key_script({"down", "escape", "down", "escape", "enter"}));
  EXPECT_NE(trace.find("\"ev\":\"answer\",\"value\":\"no\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"ev\":\"room\",\"name\":\"menuu\""), std::string::npos)
      << "Enter pressed the button the ring was on before the question: " << trace;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pel
