// Sounds by name while the music is still being made: a loop that is not ready plays its
// stand-in under its own name, and its own samples once they are filled in.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/sounds.h"

namespace pel {
namespace {

class SoundsByName : public testing::Test {
 protected:
  SoundsByName() { trace_.open_memory(); }
  float first_sample() {
    float out[2 * 4] = {};
    mixer_.render(out, 4);
    return out[0];
  }
  SoundBank bank_;
  Mixer mixer_;
  Trace trace_;
  long frame_ = 0;
  Sounds sounds_{mixer_, bank_, trace_, frame_};
};

TEST_F(SoundsByName, ALoopNotMadeYetPlaysTheStandInUnderItsOwnNameUntilItIsFilledIn) {
  bank_.set_stand_in(bank_.add(SoundData{"menu", encode_samples(std::vector<float>(100, 0.25f))}));
  const PendingSound later = bank_.add_pending("gameplay");
  ASSERT_FALSE(bank_.ready(bank_.find("gameplay")));

  EXPECT_NE(sounds_.play("gameplay", 10, true), 0u);
  EXPECT_TRUE(sounds_.is_playing("gameplay"));
  EXPECT_FALSE(sounds_.is_playing("menu"));
  EXPECT_NEAR(first_sample(), 0.25f, 1.0f / kSampleScale);
  sounds_.stop("gameplay");
  EXPECT_FALSE(sounds_.is_playing("gameplay"));

  later.fill(encode_samples(std::vector<float>(100, 0.5f)));
  ASSERT_TRUE(bank_.ready(bank_.find("gameplay")));
  sounds_.play("gameplay", 10, true);
  EXPECT_NEAR(first_sample(), 0.5f, 1.0f / kSampleScale);
  // Either way the trace names what the game asked for.
  EXPECT_EQ(trace_.text().find("\"name\":\"menu\""), std::string::npos);
}

TEST_F(SoundsByName, WithoutAStandInALoopNotMadeYetStaysSilent) {
  bank_.add_pending("gameplay");
  EXPECT_EQ(sounds_.play("gameplay", 10, true), 0u);
  EXPECT_FALSE(sounds_.is_playing("gameplay"));
  EXPECT_EQ(mixer_.active_voices(), 0);
}

}  // namespace
}  // namespace pel
