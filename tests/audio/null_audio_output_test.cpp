/*
 * Shows that NullAudioOutput turns the seconds given to frame_tick into rendered mixer frames, so
 * voices advance and end without a device; each test stops just short of a sound's end, then
 * passes it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/audio/mixer.h"

namespace pel {
namespace {

TEST(NullAudioOutput, SixtyTicksOfASixtiethPlayAOneSecondSoundToItsEnd) {
  Mixer mixer;
  NullAudioOutput out(mixer);
  SoundData second{.name = "second",
                   .samples = encode_samples(std::vector<float>(kSampleRate, 0.1f))};
  mixer.play(second, 1, 1, false);
  for (int i = 0; i < 59; ++i) out.frame_tick(1.0 / 60);
  EXPECT_TRUE(mixer.is_playing(1));
  out.frame_tick(1.0 / 60);
  EXPECT_FALSE(mixer.is_playing(1));
}

TEST(NullAudioOutput, CarriesFractionsOfAFrameBetweenTicks) {
  Mixer mixer;
  NullAudioOutput out(mixer);
  SoundData three{.name = "three", .samples = encode_samples({0.1f, 0.1f, 0.1f})};
  mixer.play(three, 1, 1, false);
  const double half_frame = 0.5 / kSampleRate;
  // Five half frames make 2.5, so two whole frames are rendered and the third sample waits. The
  // sixth tick completes it, which works only if the remainder is kept.
  for (int i = 0; i < 5; ++i) out.frame_tick(half_frame);
  EXPECT_TRUE(mixer.is_playing(1));
  out.frame_tick(half_frame);
  EXPECT_FALSE(mixer.is_playing(1));
}

TEST(NullAudioOutput, LongTicksRenderEveryFrameAndBrokenTicksNone) {
  Mixer mixer;
  NullAudioOutput out(mixer);
  SoundData sound{.name = "long",
                  .samples = encode_samples(std::vector<float>(3 * kSampleRate, 0.1f))};
  mixer.play(sound, 1, 1, false);
  out.frame_tick(-1.0);
  out.frame_tick(0.0);
  out.frame_tick(std::nan(""));
  // Leaves a thousandth of a second to play, so time wrongly counted from the ticks above could
  // end the sound early.
  out.frame_tick(2.999);
  EXPECT_TRUE(mixer.is_playing(1));
  out.frame_tick(0.001);
  EXPECT_FALSE(mixer.is_playing(1));
}

}  // namespace
}  // namespace pel
