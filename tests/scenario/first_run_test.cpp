// A whole first run of the training room, played through the input a player gives.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace pel {
namespace {

class FirstRun : public testing::GameTest {
 protected:
  void press(Key k) {
    session_->run_frame({{InputEvent::Type::kKeyDown, k}});
    session_->run_frame({{InputEvent::Type::kKeyUp, k}});
  }
};

TEST_F(FirstRun, PromptsThenPatternsThenTheFinishLeadsOnWithTheScore) {
  start("game_playHD");
  ASSERT_EQ(rt().count("pressleft"), 1) << "a fresh save folder shows the first prompt";
  frames(10, {Key::kLeft});
  frames(31);
  ASSERT_EQ(rt().count("pressright"), 1);
  frames(10, {Key::kRight});
  frames(31);
  ASSERT_EQ(rt().count("pressboth"), 1);
  frames(10, {Key::kLeft, Key::kRight});
  frames(31);
  EXPECT_EQ(rt().count("pressboth"), 0);
  EXPECT_EQ(rt().count("pointHD"), 0) << "nothing falls before the chain has ended";

  // The power form shatters whatever falls and still takes the gates: keep it on until the
  // finish marker has carried the level away.
  int patterns_seen = 0;
  for (int f = 0; f < 4000 && rt().room_name() == "game_playHD"; ++f) {
    if (rt().exists("player_left") && !rt().exists("player_b_last"))
      press(Key::kQ);
    else
      frame();
    patterns_seen = std::max(patterns_seen, game().g.score);
  }
  EXPECT_EQ(rt().room_name(), "levelcomplete");
  EXPECT_GE(game().g.score, 10) << "the level's score is carried into the next room";
  EXPECT_NE(trace().find("\"ev\":\"create\",\"kind\":\"stageuparrivo\""), std::string::npos);
  EXPECT_NE(trace().find("\"ev\":\"create\",\"kind\":\"player_b_last\""), std::string::npos);
  EXPECT_NE(trace().find("\"file\":\"score.ini\""), std::string::npos);
}

TEST_F(FirstRun, AStoredBestSkipsThePromptsAndTheFirstPatternFallsAtFrame100) {
  save_dir_ = testing::fresh_dir("best");
  std::ofstream(save_dir_ / "score.ini") << "3\n";
  start("game_playHD");
  long entered = rt().frame();
  EXPECT_EQ(rt().count("pressleft"), 0);
  while (rt().frame() < entered + 99) frame();
  EXPECT_EQ(rt().count("pointHD"), 0);
  frame();
  EXPECT_EQ(rt().count("pointHD"), 1);
}

}  // namespace
}  // namespace pel
