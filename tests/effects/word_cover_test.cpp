#include <gtest/gtest.h>

#include "app/session.h"
#include "runtime/feathered_lines.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

// Counts the shown vertices of untextured strips (the glowing bolts), of lines (the play rooms'
// bolts) and of the world-image ribbons (the lens along the bolt) that fall inside a box.
class BoxWatcher final : public NullCanvasBackend {
 public:
  struct Box {
    float x1, y1, x2, y2;
    bool holds(const DrawVertex& v) const {
      return v.x > x1 && v.x < x2 && v.y > y1 && v.y < y2 && v.alpha > 0.02f;
    }
  };
  std::vector<Box> boxes;
  int inside = 0, outside = 0;

  void triangles(const Picture* pic, int, const DrawVertex* v, int count, BlendMode) override {
    if (!pic || pic == &FeatheredLines::profile()) tally(v, count);
  }
  void world_triangles(const DrawVertex* v, int count, BlendMode) override { tally(v, count); }

 private:
  void tally(const DrawVertex* v, int count) {
    for (int i = 0; i < count; ++i) {
      bool in = false;
      for (const Box& b : boxes) in = in || b.holds(v[i]);
      (in ? inside : outside) += v[i].alpha > 0.02f ? 1 : 0;
    }
  }
};

class WordCoverTest : public testing::GameTest {
 protected:
  WordCoverTest() { canvas_ = &watch_; }
  BoxWatcher watch_;
};

// The pack's bolts pass behind the words and buttons: nothing of them shows inside the title,
// the play button, "Level complete", the next button or the training room's first prompt.
TEST_F(WordCoverTest, ScreenBoltsStayOffWordsAndButtons) {
  struct Case {
    const char* room;
    std::vector<BoxWatcher::Box> boxes;
  };
  const Case cases[] = {
      {"home", {{90, 150, 630, 245}, {275, 385, 445, 555}}},
      {"levelcomplete", {{65, 295, 335, 410}, {290, 955, 430, 1095}}},
      {"game_playHD", {{265, 302, 455, 345}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    watch_.boxes = c.boxes;
    watch_.inside = watch_.outside = 0;
    start(c.room, 1, 3);
    for (int i = 0; i < 240; ++i) session_->run_frame({});
    EXPECT_GT(watch_.outside, 1000) << "the bolts are drawn";
    EXPECT_EQ(watch_.inside, 0);
  }
}

}  // namespace
}  // namespace pel
