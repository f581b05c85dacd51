// The bot plays short levels to their end, through the touch halves alone: the training room,
// level 1 and the first coin level.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace pel {
namespace {

class BotRun : public testing::GameTest {
 protected:
  // Plays until the room changes or the budget runs out; the frames played.
  long play(long budget) {
    const long entered = rt().frame();
    const std::string room = rt().room_name();
    while (rt().room_name() == room && rt().frame() - entered < budget) frame();
    return rt().frame() - entered;
  }
  void expect_finished_without_a_death(const std::string& next = "levelcomplete",
                                       int at_least = 10) {
    EXPECT_EQ(rt().room_name(), next);
    EXPECT_GE(game().g.score, at_least);
    EXPECT_NE(trace().find("\"ev\":\"create\",\"kind\":\"player_b_last\""), std::string::npos);
    EXPECT_EQ(trace().find("\"kind\":\"player_b_last0\""), std::string::npos);
  }
};

TEST_F(BotRun, FinishesTheTrainingRoomWithAStoredBest) {
  save_dir_ = testing::fresh_dir("bot");
  std::ofstream(save_dir_ / "score.ini") << "1\n";
  bot_ = true;
  start("game_playHD", 1, 11);
  EXPECT_LT(play(2500), 2500);
  expect_finished_without_a_death();
}

TEST_F(BotRun, FinishesLevelOneAndTheFirstCoinLevel) {
  struct Case {
    const char* room;
    const char* next;
    int score;
  };
  for (Case c :
       {Case{"game_playHD1", "game_playHD2", 10}, Case{"game_playHD7", "game_playHD8", 20}}) {
    SCOPED_TRACE(c.room);
    save_dir_ = testing::fresh_dir("bot");
    std::ofstream(save_dir_ / "score.ini") << "1\n";
    bot_ = true;
    start(c.room, 1, 5);
    EXPECT_LT(play(4000), 4000);
    expect_finished_without_a_death(c.next, c.score);
    TearDown();
  }
}

TEST_F(BotRun, AnswersTheFirstRunPromptsThenFinishes) {
  bot_ = true;
  start("game_playHD", 1, 12);
  ASSERT_TRUE(rt().exists("pressleft"));
  EXPECT_LT(play(3000), 3000);
  EXPECT_NE(trace().find("\"kind\":\"pressboth\""), std::string::npos);
  expect_finished_without_a_death();
}

}  // namespace
}  // namespace pel
