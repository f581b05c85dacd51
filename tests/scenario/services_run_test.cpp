// The services as the headless binary runs them: the settings file, the network switch and
// the addresses that reach the opener, read from the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "support/game_fixture.h"

namespace pel {
namespace {

using testing::slurp;

// Runs the game binary on one fixed script of keys and checks the events it traces and the
// warnings it prints. The script presses its keys at frames 10, 20 and 30, which are the frames
// the tests pass to traced. Each call of run writes the settings anew, starts the binary and then
// replaces trace_ and err_, so expectations speak of the latest run only. The save folder stays
// the same for all runs of one test.
class ServicesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::fresh_dir("services-run");
    // The taps at 12 and 22 close what l and s leave open, which holds the game until it is tapped
    // away. The message v can bring up does not block, so no tap follows it.
    std::ofstream(dir_ / "input.txt") << "10 down l\n11 up l\n12 tap 360 700\n"
                                         "20 down s\n21 up s\n22 tap 360 700\n"
                                         "30 down v\n31 up v\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs room0 with the three developer keys; the trace goes to out, warnings to err_.
  void run(const std::string& settings, const std::string& args) {
    std::ofstream(dir_ / "settings.ini") << settings;
    std::string cmd = std::string(PELMAXO_BIN) +
                      " --headless --frames 40 --room room0 --dev --ads none --save-dir " +
                      (dir_ / "save").string() + " --settings " + (dir_ / "settings.ini").string() +
                      " --input " + (dir_ / "input.txt").string() + " --trace " +
                      (dir_ / "trace").string() + " " + args + " 2>" + (dir_ / "err").string();
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir_ / "err");
    trace_ = slurp(dir_ / "trace");
    err_ = slurp(dir_ / "err");
  }
  // Matches a whole line: rest must hold everything after the frame number, since the closing
  // brace and the newline are added here. An event with one more field than expected is not found.
  bool traced(long frame, const std::string& rest) {
    return trace_.find("{\"f\":" + std::to_string(frame) + "," + rest + "}\n") != std::string::npos;
  }
  std::filesystem::path dir_;
  std::string trace_, err_;
};

TEST_F(ServicesRun, OfflineEveryButtonSaysNoInternet) {
  run("[services]\nnetwork = on\n", "--network off");  // the command line wins
  EXPECT_TRUE(traced(10, "\"ev\":\"message\",\"text\":\"no internet\",\"blocking\":1"));
  EXPECT_TRUE(traced(20, "\"ev\":\"message\",\"text\":\"no internet\",\"blocking\":1"));
  EXPECT_TRUE(traced(30, "\"ev\":\"message\",\"text\":\"no internet\",\"blocking\":0"));
  EXPECT_EQ(trace_.find("open_url"), std::string::npos);
  EXPECT_EQ(err_, "");
}

TEST_F(ServicesRun, OnlineShareAndRateOpenTheAddressesOfTheSettings) {
  // The file says off and the command line on, the reverse of the offline test, so the command
  // line is seen to win in both directions.
  run("[services]\nshare_host = x.example\nshare_link = https://pel.ma/get\n"
      "store_host = apps.example\nstore_app_id = org.pel.game\nnetwork = off\n",
      "--network on");
  EXPECT_TRUE(traced(10, "\"ev\":\"show_leaderboard\""));
  EXPECT_TRUE(traced(20,
                     "\"ev\":\"open_url\",\"url\":\"https://x.example/intent/tweet?text=My+Pelmaxo+"
                     "score+is+0+https://pel.ma/get\""));
  EXPECT_TRUE(traced(
      30,
      "\"ev\":\"open_url\",\"url\":\"https://apps.example/store/apps/details?id=org.pel.game\""));
  EXPECT_EQ(err_, "");
}

TEST_F(ServicesRun, BadSettingsWarnAndTheDefaultsServe) {
  run("[services]\nstore_host = evil.example/phish?\n", "--network on");
  EXPECT_TRUE(traced(30,
                     "\"ev\":\"open_url\",\"url\":\"https://play.google.com/store/apps/"
                     "details?id=com.pelmaxo.game\""));
  EXPECT_NE(err_.find("pelmaxo: setting store_host = evil.example/phish? is refused"),
            std::string::npos)
      << err_;
  // One line that is no setting spoils the whole file: even the valid store_host above it is
  // dropped for the default, with a single warning.
  run("[services]\nstore_host = apps.example\ngarbage line\n", "--network on");
  EXPECT_TRUE(traced(30,
                     "\"ev\":\"open_url\",\"url\":\"https://play.google.com/store/apps/"
                     "details?id=com.pelmaxo.game\""));
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  EXPECT_NE(err_.find("damaged"), std::string::npos);
}

}  // namespace
}  // namespace pel
