#include <gtest/gtest.h>

#include "screens/screens_fixture.h"

namespace pel {
namespace {

class PromptTest : public testing::ScreensTest {
 protected:
  // Frames run with `keys` held until `kind` appears; the frame it appeared in, or -1.
  long run_until(const std::string& kind, std::vector<Key> keys, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      frame(keys);
      if (rt().exists(kind)) return rt().frame();
    }
    return -1;
  }
};

// Until a finger touches the screen, the movement prompts show the arrow keys that do what
// they name: the left one left of the words, the right one right of them.
TEST_F(PromptTest, ArrowKeysStandBesideThePromptsUntilATouch) {
  const auto keys = [&] {
    std::vector<float> xs;
    for (const auto& [name, x] : backend.pictures)
      if (name == "spr_arrow_key") xs.push_back(x);
    return xs;
  };
  start_drawn("game_playHD");
  ASSERT_TRUE(rt().exists("pressleft"));
  frame();
  ASSERT_EQ(keys().size(), 1u);
  EXPECT_LT(keys()[0], 360);
  frame({Key::kLeft});
  ASSERT_GE(run_until("pressright", {}), 0);
  frame();
  ASSERT_EQ(keys().size(), 1u);
  EXPECT_GT(keys()[0], 360);
  frame({Key::kRight});
  ASSERT_GE(run_until("pressboth", {}), 0);
  frame();
  EXPECT_EQ(keys().size(), 2u);
  // A touch (the mouse is finger 0 and is no touch) puts the keys away for good.
  tap(100, 100);
  EXPECT_TRUE(rt().exists("pressboth"));
  EXPECT_EQ(keys().size(), 2u);
  session_->run_frame({{InputEvent::Type::kFingerDown, Key::kNone, 3, 600, 600}});
  session_->run_frame({{InputEvent::Type::kFingerUp, Key::kNone, 3, 600, 600}});
  EXPECT_TRUE(keys().empty());
}

TEST_F(PromptTest, EachPromptHandsOverThirtyFramesAfterItsInputWasLastHeld) {
  start_drawn("game_playHD");  // a fresh save shows the chain
  ASSERT_TRUE(rt().exists("pressleft"));
  ASSERT_NE(rt().first("controlHD"), nullptr);
  for (int i = 0; i < 50; ++i) {
    frame({Key::kLeft});
    ASSERT_TRUE(rt().exists("pressleft")) << "held frame " << i + 1;
    ASSERT_FALSE(rt().exists("pressright"));
  }
  long last_left = rt().frame();
  EXPECT_EQ(run_until("pressright", {}), last_left + 30);
  EXPECT_FALSE(rt().exists("pressleft"));

  // Only its own half moves it on.
  frames(100, {Key::kLeft});
  ASSERT_TRUE(rt().exists("pressright"));
  frames(5, {Key::kRight});
  long last_right = rt().frame();
  EXPECT_EQ(run_until("pressboth", {}), last_right + 30);
  EXPECT_FALSE(rt().exists("pressright"));
  EXPECT_EQ(rt().count("pressboth"), 1);

  // One half at a time never counts as both.
  frames(40, {Key::kLeft});
  frames(40, {Key::kRight});
  frames(40);
  ASSERT_TRUE(rt().exists("pressboth"));
  frames(3, {Key::kLeft, Key::kRight});
  long last_both = rt().frame();
  Instance& director = the("controlHD");
  frames(29);
  ASSERT_TRUE(rt().exists("pressboth"));
  EXPECT_EQ(director.timer(0), 0) << "nothing falls before the chain ends";
  frame();
  EXPECT_EQ(rt().frame(), last_both + 30);
  EXPECT_FALSE(rt().exists("pressboth"));
  EXPECT_EQ(director.timer(0), 100);
  EXPECT_EQ(director.timer(1), 200);
}

TEST_F(PromptTest, HoldingBothHalvesKeepsTheFirstPromptWaiting) {
  start_drawn("game_playHD");
  ASSERT_TRUE(rt().exists("pressleft"));
  frames(120, {Key::kLeft, Key::kRight});
  EXPECT_TRUE(rt().exists("pressleft"));
  EXPECT_FALSE(rt().exists("pressright"));
  long last_left = rt().frame();
  EXPECT_EQ(run_until("pressright", {Key::kRight}), last_left + 30);
}

TEST_F(PromptTest, ThePromptReadsCentredAtTheTopOfThePlayField) {
  start_drawn("game_playHD");
  frame();
  auto texts = backend.readable();
  auto it = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
    return t.text == "Press Left Side\n TO move players left";
  });
  ASSERT_NE(it, texts.end());
  EXPECT_EQ(it->x, 360);
  EXPECT_EQ(it->y, 300);
  EXPECT_FLOAT_EQ(it->scale, 0.3f);
  EXPECT_EQ(it->halign, HAlign::kCenter);
}

TEST_F(PromptTest, TheLastPromptInARoomWithoutDirectorJustGoes) {
  start_drawn("room0");
  rt().create("pressboth", 360, 300);
  frame({Key::kLeft, Key::kRight});
  frames(30);
  EXPECT_FALSE(rt().exists("pressboth"));
}

// The level-7 hint waits 180 frames from its creation; each frame with the left half held
// sets the wait to 30 again, which can shorten it or stretch it.
TEST_F(PromptTest, TheCoinHintGoesByItselfOrThirtyFramesAfterLeftWasHeld) {
  struct Case {
    const char* name;
    int left_from, left_to;  // frames after creation with left held (0, 0: none)
    int gone_after;
  };
  const Case cases[] = {
      {"untouched", 0, 0, 180},
      {"left early", 5, 10, 40},
      {"left past the wait", 1, 200, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_drawn("game_playHD7");
    // A bare stand-in until the level directors are registered.
    if (rt().kinds().find("controlHD7") == kNoKind) rt().kinds().add<Instance>("controlHD7");
    Instance* director = rt().first("controlHD7");
    if (!director) director = rt().create("controlHD7", 0, 0);
    rt().each("sologialli", [&](Instance& in) { rt().destroy(in); });
    director->set_timer(0, 0);
    director->set_timer(1, 0);
    rt().create("sologialli", 360, 300);
    long created = rt().frame();
    for (int i = 1; i < c.gone_after; ++i) {
      frame(i >= c.left_from && i <= c.left_to ? std::vector<Key>{Key::kLeft} : std::vector<Key>{});
      ASSERT_TRUE(rt().exists("sologialli")) << "frame " << i;
    }
    frame();
    EXPECT_EQ(rt().frame(), created + c.gone_after);
    EXPECT_FALSE(rt().exists("sologialli"));
    EXPECT_EQ(director->timer(0), 100);
    EXPECT_EQ(director->timer(1), 200);
    session_.reset();
  }
}

}  // namespace
}  // namespace pel
