/*
 * Checks the texts of the level-complete rooms by running whole frames and reading back what the
 * recording backend drew in the last one. Each test starts a session in such a room, sets the
 * global score, runs a frame and looks texts up by exact position. The stored best reaches a
 * session through score.ini in save_dir_, so it must be written before start_drawn.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "screens/screens_fixture.h"

namespace pel {
namespace {

using testing::count_containing;

class ResultTest : public testing::ScreensTest {
 protected:
  // The readable text drawn at (x, y) last frame, or "" when none.
  std::string text_at(float x, float y) {
    // The first match wins, and readable() has already dropped tinted or translucent copies at the
    // same spot.
    for (const auto& t : backend.readable())
      if (t.x == x && t.y == y) return t.text;
    return "";
  }
  // Replaces save_dir_, so a session already running keeps its old directory and sees nothing of
  // this.
  void store_best(int best) {
    save_dir_ = testing::fresh_dir("screens");
    std::ofstream(save_dir_ / "score.ini") << best << "\n";
  }
};

TEST_F(ResultTest, EachCompleteScreenShowsItsTexts) {
  struct Case {
    const char* room;
    const char* tier_word;  // at (200, 680); "" for none
    bool scores;
  };
  const Case cases[] = {
      {"levelcomplete", "", true},
      {"levelcomplete4", "", true},
      {"levelcompletemid", "MID", false},
      {"levelcompleteehigh", "HIGH", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    start_drawn(c.room);
    game().g.score = 12;
    frame();
    EXPECT_EQ(text_at(60, 290), "Level\ncomplete");
    EXPECT_EQ(text_at(200, 680), c.tier_word);
    EXPECT_EQ(text_at(110, 490), c.scores ? "12" : "");
    for (const auto& t : backend.readable()) {
      EXPECT_EQ(t.halign, HAlign::kLeft);
      if (t.y == 290 || t.y == 490 || t.y == 680 || t.y == 690) {
        EXPECT_EQ(t.scale, 1);
      }
    }
    session_.reset();
  }
}

TEST_F(ResultTest, TheBestScoreChangesTheFrameAfterTheRecordFalls) {
  store_best(5);
  start_drawn("levelcomplete");
  auto saves = [&] { return count_containing(trace_lines_of_frame(rt().frame()), "\"save\""); };
  game().g.score = 5;
  frame();
  EXPECT_EQ(text_at(110, 490), "5");
  EXPECT_EQ(text_at(110, 690), "5");
  EXPECT_EQ(saves(), 0) << "an equal score is no record";

  // Beating 5 with 6 takes two frames to show: this one draws 5 and saves 6, the next draws 6
  // without saving again.
  game().g.score = 6;
  frame();
  EXPECT_EQ(text_at(110, 490), "6");
  EXPECT_EQ(text_at(110, 690), "5") << "the frame that beats it still shows the old best";
  EXPECT_EQ(saves(), 1);
  frame();
  EXPECT_EQ(text_at(110, 690), "6");
  EXPECT_EQ(saves(), 0);
  std::ifstream in(save_dir_ / "score.ini");
  int stored = 0;
  in >> stored;
  EXPECT_EQ(stored, 6);
}

TEST_F(ResultTest, WithNothingStoredTheBestIsZeroUntilTheFirstPoint) {
  start_drawn("levelcomplete");
  // Zero does not beat the missing best, which reads as 0, so no file is written.
  game().g.score = 0;
  frame();
  EXPECT_EQ(text_at(110, 690), "0");
  EXPECT_FALSE(std::filesystem::exists(save_dir_ / "score.ini"));
}

}  // namespace
}  // namespace pel
