// The bot's foresight against the game itself: for hand-made drops, each pose the bot foresees
// as safe is one the pair really survives when held, and the one it picks is among them.
#include "app/bot.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace pel {
namespace {

struct Drop {
  const char* name;
  std::vector<std::pair<const char*, Vec2>> pieces;
  Pose expected;
  bool power = false;  // the pair is in the power form when they fall
  // A turning piece is foreseen as the disc it sweeps: what is safe survives, but what fails
  // might have been survived too.
  bool exact = true;
};

const Drop kDrops[] = {
    {"a block at each side",
     {{"collision_2", {568, -103}}, {"collision_1", {150, -103}}},
     Pose::kRest},
    {"a big block on the left", {{"collision_1big", {243, -100}}}, Pose::kRight},
    {"a big block on the right", {{"collision_2big", {475, -100}}}, Pose::kLeft},
    {"the closing pair", {{"d_right", {578, -125}}, {"d_left", {140, -185}}}, Pose::kApart},
    {"a big block on the left, in the power form",
     {{"collision_1big", {243, -100}}},
     Pose::kRest,
     true},
    {"a turning bar in the middle", {{"collision_4", {360, -100}}}, Pose::kApart, false, false},
};

constexpr Key kHeld[kPoseCount][2] = {{Key::kNone, Key::kNone},
                                      {Key::kLeft, Key::kNone},
                                      {Key::kNone, Key::kRight},
                                      {Key::kLeft, Key::kRight}};

class BotForesight : public testing::GameTest {
 protected:
  // The training room past its prompts (a best is stored) with nothing else to fall: the
  // director's timers are stopped. The drop falls for a while, so that the bot's horizon
  // reaches past the pair.
  void set_up(const Drop& drop) {
    session_.reset();
    std::fill(std::begin(down_), std::end(down_), false);
    if (save_dir_.empty()) {
      save_dir_ = testing::fresh_dir("bot");
      std::ofstream(save_dir_ / "score.ini") << "1\n";
    }
    start("game_playHD");
    Instance& director = the("controlHD");
    for (int t = 0; t < kTimers; ++t) director.set_timer(t, 0);
    frame();
    if (drop.power) session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
    for (const auto& [kind, at] : drop.pieces) rt().create(kind, at.x, at.y);
    frames(25);
  }
  bool survives_holding(Pose pose) {
    std::vector<Key> held;
    for (Key k : kHeld[int(pose)])
      if (k != Key::kNone) held.push_back(k);
    for (int f = 0; f < 150 && !rt().exists("player_b_last0"); ++f) frame(held);
    return !rt().exists("player_b_last0");
  }
};

TEST_F(BotForesight, SafePosesAreTheSurvivingOnesAndTheChoiceIsSafe) {
  for (const Drop& drop : kDrops) {
    SCOPED_TRACE(drop.name);
    set_up(drop);
    const Bot bot(rt(), game().g);
    const auto fail = bot.failures();
    EXPECT_EQ(bot.choose(), drop.expected);
    EXPECT_EQ(fail[size_t(drop.expected)], Bot::kNoFailure);
    for (int p = 0; p < kPoseCount; ++p) {
      set_up(drop);
      const bool safe = fail[size_t(p)] == Bot::kNoFailure;
      if (safe || drop.exact) {
        EXPECT_EQ(survives_holding(Pose(p)), safe) << "pose " << p;
      }
    }
  }
}

TEST_F(BotForesight, ItPlaysThroughFingersOnTheHalvesOnly) {
  set_up(kDrops[1]);
  Bot bot(rt(), game().g);
  std::vector<InputEvent> events;
  bot.act(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::kFingerDown);
  EXPECT_EQ(events[0].finger, Bot::kRightFinger);
  EXPECT_GE(events[0].x, 360);
  session_->run_frame(events);
  EXPECT_TRUE(rt().input().held(Key::kRight)) << "the right half holds the right arrow";
  EXPECT_FALSE(rt().input().held(Key::kLeft));
  // Held fingers are not pressed again; once the pair is gone, they are lifted.
  events.clear();
  bot.act(events);
  EXPECT_TRUE(events.empty());
  rt().each("player_left", [&](Instance& in) { rt().destroy(in); });
  bot.act(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::kFingerUp);
  EXPECT_EQ(events[0].finger, Bot::kRightFinger);
}

TEST_F(BotForesight, ItClosesAnAdvertisementOnceItCanAndThenPlaysOn) {
  set_up(kDrops[1]);
  Bot bot(rt(), game().g);
  rt().create("house_interstitial", 0, 0);
  std::vector<InputEvent> events;
  long frames = 0;
  for (; frames < 400 && rt().exists("house_interstitial"); ++frames) {
    events.clear();
    bot.act(events);
    for (const InputEvent& e : events) EXPECT_EQ(e.finger, Bot::kAdFinger) << "no play meanwhile";
    session_->run_frame(events);
  }
  EXPECT_FALSE(rt().exists("house_interstitial"));
  EXPECT_GE(frames, 2 * rt().room_speed()) << "its close button shows after two seconds";
  EXPECT_LE(frames, 2 * rt().room_speed() + 4);
  events.clear();
  bot.act(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().finger, Bot::kRightFinger) << "the bot dodges again";
}

}  // namespace
}  // namespace pel
