#include "platform/audio/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace pel {
namespace {

int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(SdlAudioOutput, MissingDriverWarnsOnceAndFallsBackToTheNullOutput) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Mixer mixer;
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::open(mixer);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(out, nullptr);
  EXPECT_NE(dynamic_cast<NullAudioOutput*>(out.get()), nullptr);
  EXPECT_EQ(count(err, "pelmaxo: no audio device ("), 1) << err;
  EXPECT_NE(err.find("the game runs silent"), std::string::npos) << err;

  // The fallback still advances voices headless.
  SoundData tick{.name = "tick", .samples = encode_samples(std::vector<float>(100, 0.1f))};
  mixer.play(tick, 1, 1, false);
  out->frame_tick(1.0 / 60);
  EXPECT_FALSE(mixer.is_playing(1));
}

// ALSA asked for a card that is not there writes its own errors while SDL probes it: the
// player sees the game's one line and nothing of the library's.
TEST(SdlAudioOutput, AMissingAlsaCardShowsOnlyTheGamesOwnLine) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CARD", "pelmaxo-no-such-card", 1);
  Mixer mixer;
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::open(mixer);
  std::string err = testing::internal::GetCapturedStderr();
  unsetenv("ALSA_CARD");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count(err, "ALSA lib"), 0) << err;
  EXPECT_EQ(count(err, "\n"), 1) << err;
  EXPECT_EQ(count(err, "pelmaxo: no audio device ("), 1) << err;
}

TEST(SdlAudioOutput, DummyDeviceOpensQuietlyAndItsCallbackDrivesTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioOutput> out = SdlAudioOutput::open(mixer);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(dynamic_cast<SdlAudioOutput*>(out.get()), nullptr) << err;
  EXPECT_EQ(err, "");

  SoundData blip{.name = "blip", .samples = encode_samples(std::vector<float>(441, 0.1f))};
  mixer.play(blip, 1, 1, false);
  // Only the device thread renders here (frame_tick is a no-op), so the voice ending proves the
  // callback is wired to the mixer. The deadline is a hang guard, not a speed check.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.is_playing(1) && std::chrono::steady_clock::now() < deadline) {
    out->frame_tick(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.is_playing(1));
  out.reset();  // closes the device while the mixer is still alive
}

// Opened beside the first frames: until the device is there, and after, when there is none,
// the frames still advance the voices; a pause asked for meanwhile holds the device it opens.
TEST(OpeningAudioOutput, VoicesKeepTimeWhileOpeningAndWithoutADevice) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Mixer mixer;
  SoundData tick{.name = "tick", .samples = encode_samples(std::vector<float>(100, 0.1f))};
  testing::internal::CaptureStderr();
  {
    OpeningAudioOutput out(mixer);
    mixer.play(tick, 1, 1, false);
    out.frame_tick(1.0 / 60);  // the device may or may not be settled yet: either way
    EXPECT_FALSE(mixer.is_playing(1));
    out.wait_opened();
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(out.opened()), nullptr);
    mixer.play(tick, 2, 1, false);
    out.frame_tick(1.0 / 60);
    EXPECT_FALSE(mixer.is_playing(2));
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "pelmaxo: no audio device ("), 1) << err;
}

TEST(OpeningAudioOutput, APauseAskedWhileOpeningHoldsTheDeviceUntilLifted) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  OpeningAudioOutput out(mixer);
  out.set_paused(true);
  out.wait_opened();
  ASSERT_NE(dynamic_cast<SdlAudioOutput*>(out.opened()), nullptr);
  SoundData blip{.name = "blip", .samples = encode_samples(std::vector<float>(441, 0.1f))};
  mixer.play(blip, 1, 1, false);
  // A running dummy device would finish the voice in about 10 ms; held, it never does, and the
  // frames leave the rendering to the device.
  for (int i = 0; i < 20; ++i) {
    out.frame_tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(mixer.is_playing(1));
  out.set_paused(false);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // a hang guard
  while (mixer.is_playing(1) && std::chrono::steady_clock::now() < deadline) {
    out.frame_tick(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.is_playing(1));
}

TEST(SdlAudioOutput, ReopensAfterClosing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<AudioOutput> out = SdlAudioOutput::open(mixer);
    EXPECT_NE(dynamic_cast<SdlAudioOutput*>(out.get()), nullptr) << i;
  }
}

}  // namespace
}  // namespace pel
