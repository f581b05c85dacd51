// Sounds made on demand: a loop is made when first played, its voice waits silent while it is
// on its way, and it is let go once no voice plays it (unless kept).
#include <gtest/gtest.h>

#include <vector>

#include "runtime/sounds.h"

namespace pel {
namespace {

// Fills each sound with a constant level: at once, or when told to.
class FakeMaker final : public SoundMaker {
 public:
  explicit FakeMaker(bool at_once) : at_once_(at_once) {}
  void make(SoundId, PendingSound slot) override {
    ++made;
    if (at_once_)
      fill(slot);
    else
      waiting.push_back(slot);
  }
  void fill_waiting() {
    for (const PendingSound& slot : waiting) fill(slot);
    waiting.clear();
  }
  int made = 0;
  std::vector<PendingSound> waiting;

 private:
  static void fill(const PendingSound& slot) {
    slot.fill(encode_samples(std::vector<float>(100, 0.5f)),
              encode_samples(std::vector<float>(100, 0.25f)));
  }
  bool at_once_;
};

class SoundsOnDemand : public testing::Test {
 protected:
  SoundsOnDemand() { trace_.open_memory(); }
  // Left and right of the first of `frames` rendered frames.
  std::pair<float, float> first_frame(int frames = 4) {
    std::vector<float> out(2 * size_t(frames));
    mixer_.render(out.data(), frames);
    return {out[0], out[1]};
  }
  void use(FakeMaker& maker) {
    loop_ = bank_.add_on_demand("gameplay");
    kept_ = bank_.add_on_demand("menu", true);
    bank_.set_maker(&maker);
  }
  SoundBank bank_;
  Mixer mixer_;
  Trace trace_;
  long frame_ = 0;
  Sounds sounds_{mixer_, bank_, trace_, frame_};
  SoundId loop_ = kNoSound, kept_ = kNoSound;
};

TEST_F(SoundsOnDemand, AMakerThatFillsAtOnceMakesTheLoopWhereItIsPlayed) {
  FakeMaker maker(true);
  use(maker);
  EXPECT_FALSE(bank_.ready(loop_));
  EXPECT_NE(sounds_.play("gameplay", 10, true), 0u);
  EXPECT_TRUE(bank_.ready(loop_));
  EXPECT_EQ(maker.made, 1);
  const auto [left, right] = first_frame();
  EXPECT_NEAR(left, 0.5f, 1.0f / kSampleScale);
  EXPECT_NEAR(right, 0.25f, 1.0f / kSampleScale);
  // Played again while made, it is not made again.
  sounds_.play("gameplay", 10, true);
  EXPECT_EQ(maker.made, 1);
}

TEST_F(SoundsOnDemand, ALoopOnItsWayWaitsSilentAtItsStartThenPlaysFromItsFirstSample) {
  FakeMaker maker(false);
  use(maker);
  const VoiceId voice = sounds_.play("gameplay", 10, true);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(sounds_.is_playing("gameplay"));
  EXPECT_EQ(first_frame(60).first, 0.0f);  // more frames than the loop holds: nothing moves
  // Asked again while on its way, it is not asked of the maker twice.
  EXPECT_FALSE(bank_.request(loop_));
  EXPECT_EQ(maker.made, 1);
  maker.fill_waiting();
  EXPECT_NEAR(first_frame().first, 0.5f, 1.0f / kSampleScale);
  EXPECT_TRUE(mixer_.is_voice_playing(voice));
  EXPECT_NE(trace_.text().find("\"name\":\"gameplay\""), std::string::npos);
}

TEST_F(SoundsOnDemand, AVoiceStoppedBeforeItsLoopArrivesNeverPlaysIt) {
  FakeMaker maker(false);
  use(maker);
  sounds_.play("gameplay", 10, true);
  sounds_.stop("gameplay");
  maker.fill_waiting();
  EXPECT_EQ(first_frame().first, 0.0f);
  EXPECT_EQ(mixer_.active_voices(), 0);
}

TEST_F(SoundsOnDemand, StoppedLoopsAreLetGoAndMadeAgainWhenPlayedAgainButAKeptOneStays) {
  FakeMaker maker(true);
  use(maker);
  sounds_.play("gameplay", 10, true);
  sounds_.play("menu", 10, true);
  sounds_.stop("menu");  // the other still plays: it stays
  EXPECT_TRUE(bank_.ready(loop_));
  EXPECT_TRUE(bank_.ready(kept_));
  sounds_.stop_all();
  EXPECT_FALSE(bank_.ready(loop_));
  EXPECT_TRUE(bank_.get(loop_)->samples.empty());
  EXPECT_TRUE(bank_.ready(kept_));
  sounds_.play("gameplay", 10, true);
  EXPECT_EQ(maker.made, 3);
  EXPECT_NEAR(first_frame().first, 0.5f, 1.0f / kSampleScale);
}

// Two games on one bank (a replay beside the game, say): a loop goes only once neither plays it.
TEST_F(SoundsOnDemand, ALoopAnotherGameStillPlaysStays) {
  FakeMaker maker(true);
  use(maker);
  Mixer other_mixer;
  Trace other_trace;
  {
    Sounds other(other_mixer, bank_, other_trace, frame_);
    sounds_.play("gameplay", 10, true);
    other.play("gameplay", 10, true);
    sounds_.stop_all();
    ASSERT_TRUE(bank_.ready(loop_));
    std::vector<float> out(8);
    other_mixer.render(out.data(), 4);
    EXPECT_NEAR(out[0], 0.5f, 1.0f / kSampleScale);
    other.stop("gameplay");
    EXPECT_FALSE(bank_.ready(loop_));
    other.play("gameplay", 10, true);
  }
  // A game gone asks nothing more: its voices no longer hold the loop.
  sounds_.stop_all();
  EXPECT_FALSE(bank_.ready(loop_));
}

TEST_F(SoundsOnDemand, WithoutAMakerAnOnDemandSoundNeverSoundsAndOthersPlayAsEver) {
  loop_ = bank_.add_on_demand("gameplay");
  bank_.add(SoundData{"button", encode_samples(std::vector<float>(100, 0.25f))});
  sounds_.play("gameplay", 10, true);
  EXPECT_EQ(first_frame().first, 0.0f);
  sounds_.stop_all();
  EXPECT_NE(sounds_.play("button", 1, false), 0u);
  EXPECT_NEAR(first_frame().first, 0.25f, 1.0f / kSampleScale);
  EXPECT_EQ(sounds_.play("nothing", 1, false), 0u);
}

}  // namespace
}  // namespace pel
