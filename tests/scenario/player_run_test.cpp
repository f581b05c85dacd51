// A player's runs through the real binary: where a death leads, which keys a player's
// keyboard has, and how often the house interstitial comes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <vector>

#include "support/game_fixture.h"
#include "support/stb_image_read.h"

namespace pel {
namespace {

using testing::slurp;

class PlayerRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::fresh_dir("player-run"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the game headless on a fresh save folder (with the files given) and keeps the trace.
  void run(const std::string& args, const std::string& input,
           const std::vector<std::pair<std::string, std::string>>& saves = {}) {
    const auto save = dir_ / ("save" + std::to_string(runs_++));
    std::filesystem::create_directories(save);
    for (const auto& [file, text] : saves) std::ofstream(save / file) << text;
    std::ofstream(dir_ / "input.txt") << input;
    const std::string cmd = std::string(PELMAXO_BIN) + " --headless " + args + " --save-dir " +
                            save.string() + " --input " + (dir_ / "input.txt").string() +
                            " --trace " + (dir_ / "trace").string() + " 2>" +
                            (dir_ / "err").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir_ / "err");
    trace_ = slurp(dir_ / "trace");
    save_ = save;
  }
  // The frames of the trace's events of one kind, with what follows "ev" in the line.
  std::vector<long> frames_of(const std::string& ev_and_rest) const {
    std::vector<long> out;
    const std::regex line("\\{\"f\":(\\d+),\"ev\":\"" + ev_and_rest);
    for (auto it = std::sregex_iterator(trace_.begin(), trace_.end(), line);
         it != std::sregex_iterator(); ++it)
      out.push_back(std::stol((*it)[1]));
    return out;
  }
  // The rooms entered after the start room, in order.
  std::vector<std::string> rooms() const {
    std::vector<std::string> out;
    const std::regex line("\"ev\":\"room\",\"name\":\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(trace_.begin(), trace_.end(), line);
         it != std::sregex_iterator(); ++it)
      if ((*it)[1] != "init") out.push_back((*it)[1]);
    return out;
  }

  std::filesystem::path dir_, save_;
  std::string trace_;
  int runs_ = 0;
};

TEST_F(PlayerRun, ADeathInTheEndlessRoomStartsItAgainAndKeepsTheCampaignsLevel) {
  // From the home screen with level 11 to continue, the endless button, then no input: the
  // pair dies within a few seconds, every time.
  run("--frames 900 --ads none", "40 tap 590 470\n", {{"rata.ini", "[rata]\nbivello=30\n"}});
  const std::vector<std::string> r = rooms();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0], "home");
  for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i], "game_play") << "room " << i;
  EXPECT_GE(frames_of("post_score").size(), 6u) << "three deaths, two posts each";
  EXPECT_TRUE(frames_of("save\",\"file\":\"rata.ini").empty());
  EXPECT_EQ(slurp(save_ / "rata.ini"), "[rata]\nbivello=30\n");
}

TEST_F(PlayerRun, TheDeveloperKeysActOnlyWithDev) {
  // Space where `fx` stands (levels 1 and 0, not 20), R, then N; Q in a run of its own, since
  // the power form has no left player to take the other keys.
  const std::string keys =
      "7 rclick 300 500\n10 down space\n11 up space\n20 down r\n21 up r\n30 down n\n31 up n\n";
  struct Case {
    const char* room;
    std::vector<long> entries;  // with --dev: the frames the room is entered
    const char* next;
  };
  const Case kCases[] = {{"game_playHD1", {5, 10, 20}, "game_playHD2"},
                         {"game_playHD20", {5, 20}, "levelcomplete7"},
                         {"game_playHD", {5, 10, 20}, "levelcomplete"}};
  for (const Case& c : kCases) {
    for (const bool dev : {false, true}) {
      SCOPED_TRACE(std::string(c.room) + (dev ? " with --dev" : ""));
      const std::string args = std::string("--room ") + c.room + (dev ? " --dev" : "");
      run("--frames 45 " + args, keys);
      const std::string entered = std::string("room\",\"name\":\"") + c.room + "\"";
      EXPECT_EQ(frames_of(entered), dev ? c.entries : std::vector<long>{5});
      EXPECT_EQ(frames_of(std::string("room\",\"name\":\"") + c.next + "\"").size(), dev ? 1u : 0u);
      EXPECT_EQ(frames_of("create\",\"kind\":\"p_metal\"").size(),
                dev && std::string(c.room) != "game_playHD20" ? 1u : 0u);
      // Level 20's N runs the high tier's end, which unlocks the last tier.
      EXPECT_EQ(frames_of("save\",\"file\":\"data.ini").size(),
                dev && std::string(c.room) == "game_playHD20" ? 1u : 0u);
      run("--frames 20 " + args, "10 down q\n11 up q\n");
      EXPECT_EQ(frames_of("change\",\"id\":\\d+,\"from\":\"player_left\",\"to\":\"power_pleft\""),
                dev ? std::vector<long>{10} : std::vector<long>{});
    }
  }
}

TEST_F(PlayerRun, RoomZerosDoorAndTheButtonKeysAreADevelopersButTheShowcasesKeepTheirKeys) {
  // A tap closes what the leaderboard and share buttons open over the room.
  const std::string keys =
      "10 down l\n11 up l\n12 tap 360 700\n20 down s\n21 up s\n22 tap 360 700\n"
      "30 down v\n31 up v\n40 down f\n41 up f\n";
  run("--frames 45 --room room0 --network on", keys);
  EXPECT_EQ(rooms(), std::vector<std::string>{"room0"});
  for (const char* ev : {"show_leaderboard", "open_url", "message"})
    EXPECT_TRUE(frames_of(ev).empty()) << ev;
  run("--frames 45 --room room0 --network on --dev", keys);
  EXPECT_EQ(rooms(), (std::vector<std::string>{"room0", "fx_showcase"}));
  EXPECT_EQ(frames_of("show_leaderboard").size(), 1u);
  EXPECT_EQ(frames_of("open_url").size(), 2u);
  // In the bolt showcase the right button places metal beside the laid-out ones, and N goes on.
  run("--frames 30 --room fx_showcase1", "10 rclick 300 500\n20 down n\n21 up n\n");
  EXPECT_EQ(frames_of("create\",\"kind\":\"p_metal\"").back(), 10);
  EXPECT_EQ(rooms(), (std::vector<std::string>{"fx_showcase1", "fx_showcase"}));
}

// Sixty deaths and more in the training room, every card closed as soon as it can be
// (Enter every half second): with the default interval a card comes at most once every 180
// seconds of play, which are at least as many frames; with 0 at almost every other death.
TEST_F(PlayerRun, TheHouseInterstitialComesAtMostOnceEveryIntervalOfPlay) {
  std::string enter;
  for (int f = 30; f < 26000; f += 30)
    enter += std::to_string(f) + " down enter\n" + std::to_string(f + 1) + " up enter\n";
  std::ofstream(dir_ / "every_time.ini") << "[services]\nad_interval = 0\n";
  for (const bool every_time : {false, true}) {
    SCOPED_TRACE(every_time ? "ad_interval = 0" : "the default interval");
    run("--frames 26000 --room game_playHD --ads ready --seed 2" +
            (every_time ? " --settings " + (dir_ / "every_time.ini").string() : std::string()),
        enter, {{"score.ini", "5\n"}});
    ASSERT_EQ(rooms(), std::vector<std::string>(rooms().size(), "game_playHD"));
    const size_t deaths = frames_of("post_score").size() / 2;
    ASSERT_GE(deaths, 60u);
    const std::vector<long> shown = frames_of("ad_show");
    if (every_time) {
      EXPECT_GT(shown.size(), deaths / 3);
      continue;
    }
    ASSERT_GE(shown.size(), 1u);
    long last = 0;  // the first card waits one interval too
    for (long f : shown) {
      EXPECT_GE(f - last, 180 * 60) << "a card at frame " << f;
      last = f;
    }
  }
}

// The same seed on a fresh save and on one with a best of 80 and level 20 to continue: the
// home screens differ only in the band between the title and the buttons' row.
TEST_F(PlayerRun, HomeShowsTheProgressUnderTheTitleAndNowhereElse) {
  const std::string no_leaks = "ASAN_OPTIONS=detect_leaks=0 ";  // Mesa's, at unload
  std::vector<std::vector<unsigned char>> shots;
  for (const bool progress : {false, true}) {
    const auto png = dir_ / (progress ? "progress.png" : "fresh.png");
    std::vector<std::pair<std::string, std::string>> saves;
    if (progress) saves = {{"score.ini", "80\n"}, {"rata.ini", "[rata]\nbivello=38\n"}};
    const auto save = dir_ / ("shot" + std::to_string(progress));
    std::filesystem::create_directories(save);
    for (const auto& [file, text] : saves) std::ofstream(save / file) << text;
    const std::string cmd = no_leaks + PELMAXO_BIN + " --headless --frames 120 --save-dir " +
                            save.string() + " --screenshot 120:" + png.string() + " 2>" +
                            (dir_ / "err").string();
    const int status = std::system(cmd.c_str());
    if (slurp(dir_ / "err").find("offscreen") != std::string::npos)
      GTEST_SKIP() << "no offscreen renderer here: " << slurp(dir_ / "err");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir_ / "err");
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    shots.emplace_back(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
  }
  // The title's letters end above y 270 and the buttons' glow starts below y 340.
  int top = 1280, bottom = -1, changed = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const size_t i = (size_t(y) * 720 + x) * 4 + ch;
        if (std::abs(shots[0][i] - shots[1][i]) <= 2) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++changed;
      }
  EXPECT_GT(changed, 1000) << "the figures show";
  EXPECT_GE(top, 270);
  EXPECT_LE(bottom, 340);
}

}  // namespace
}  // namespace pel
