// Through the real menus: home, the menu button, then play or a tier. The play room sounds
// as the player saved it, though the menu itself is muted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "support/game_fixture.h"

namespace pel {
namespace {

// The loudest 16-bit sample from `from_frame` on (44100 Hz stereo, 735 sample pairs a frame).
int peak_from(const std::string& wav, long from_frame) {
  const size_t data = wav.find("data");
  if (data == std::string::npos) return -1;
  int peak = 0;
  for (size_t at = data + 8 + size_t(from_frame) * 735 * 4; at + 2 <= wav.size(); at += 2) {
    int16_t v;
    std::memcpy(&v, wav.data() + at, 2);
    peak = std::max(peak, std::abs(int(v)));
  }
  return peak;
}

struct MenuPlay {
  int sound;           // the saved sound flag
  const char* button;  // what the menu's tap lands on
  double x, y;         // where it stands in the menu's layout
};

void PrintTo(const MenuPlay& m, std::ostream* os) {
  *os << "sound " << m.sound << ", " << m.button;
}

class MenuSound : public ::testing::TestWithParam<MenuPlay> {};

TEST_P(MenuSound, ThePlayRoomPlaysAtThePlayersSetting) {
  const MenuPlay& m = GetParam();
  const auto dir = testing::fresh_dir("menu-sound");
  std::filesystem::create_directories(dir / "save");
  std::ofstream(dir / "save" / "datas.ini") << "[datas]\ncorvablitz1=" << m.sound << "\n";
  // The menu button (remove_ad11) on the home screen, then the menu's own button.
  std::ofstream(dir / "input.txt") << "30 tap 130 470\n60 tap " << m.x << " " << m.y << "\n";
  const std::string cmd = std::string(PELMAXO_BIN) + " --headless --frames 200 --save-dir " +
                          (dir / "save").string() + " --input " + (dir / "input.txt").string() +
                          " --audio " + (dir / "out.wav").string() + " --trace " +
                          (dir / "trace").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  const std::string trace = testing::slurp(dir / "trace");
  ASSERT_NE(trace.find("\"ev\":\"room\",\"name\":\"menuu\""), std::string::npos);
  const size_t play = trace.find("\"ev\":\"room\",\"name\":\"game_playHD\"");
  ASSERT_NE(play, std::string::npos) << "the menu's " << m.button << " leads to play";
  const long entered = std::stol(trace.substr(trace.rfind("{\"f\":", play) + 5));
  const int peak = peak_from(testing::slurp(dir / "out.wav"), entered + 10);
  if (m.sound == 1)
    EXPECT_GT(peak, 3000) << "the gameplay music plays";
  else
    EXPECT_EQ(peak, 0) << "the player chose silence";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(SavedSoundByMenuButton, MenuSound,
                         ::testing::Values(MenuPlay{1, "play", 360, 1040},
                                           MenuPlay{1, "first tier", 360, 430},
                                           MenuPlay{0, "play", 360, 1040},
                                           MenuPlay{0, "first tier", 360, 430}));

}  // namespace
}  // namespace pel
