// Sounds by name: how repeated starts are voiced.
#include "runtime/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/runtime.h"

namespace pel {
namespace {

SoundData constant(int n, float value) {
  return SoundData{.name = "constant",
                   .samples = encode_samples(std::vector<float>(size_t(n), value))};
}

void render(Mixer& mixer, int frames) {
  std::vector<float> out(2 * size_t(frames));
  mixer.render(out.data(), frames);
}

// The edge buzz is started every frame at a wall: at most two copies may sound at once,
// however long the wall is held, while a sound started now and then gets a voice each time.
TEST(Sounds, AOneShotStartedEveryFrameIsNotStacked) {
  Mixer mixer;
  SoundBank bank;
  bank.add(constant(kSampleRate / 10, 0.1f));
  Trace trace;
  long frame = 0;
  Sounds sounds(mixer, bank, trace, frame);
  int most = 0;
  for (frame = 1; frame <= 60; ++frame) {
    sounds.play("constant", 5, false);
    most = std::max(most, mixer.active_voices());
    render(mixer, kSampleRate / 60);
  }
  EXPECT_EQ(most, 2);
  mixer.stop_all();
  for (int i = 0; i < 3; ++i, frame += Sounds::kRestartFrames) {
    sounds.play("constant", 5, false);
    render(mixer, 1);
  }
  EXPECT_EQ(mixer.active_voices(), 3) << "starts far enough apart each get a voice";
}

// A jingle asked for on five frames running (a marker touched while it passes) is heard once,
// at its own level, not as a copy three frames behind the first; drawn anew each frame from
// two sounds of one group, it is still one.
TEST(Sounds, AStartRepeatedFrameAfterFrameIsOneVoiceAtItsOwnLevel) {
  Mixer mixer;
  SoundBank bank;
  bank.add(constant(kSampleRate, 0.1f));
  SoundData first = constant(kSampleRate, 0.1f), second = constant(kSampleRate, 0.1f);
  first.name = "first";
  second.name = "second";
  first.group = second.group = "pair";
  bank.add(first);
  bank.add(second);
  Trace trace;
  long frame = 0;
  Sounds sounds(mixer, bank, trace, frame);
  std::vector<float> out(2 * size_t(kSampleRate / 60));
  for (frame = 1; frame <= 5; ++frame) {
    sounds.play("constant", 10, false);
    mixer.render(out.data(), kSampleRate / 60);
    EXPECT_EQ(mixer.active_voices(), 1) << "frame " << frame;
    EXPECT_NEAR(out.back(), 0.1f, 1e-3f) << "frame " << frame;
  }
  mixer.stop_all();
  for (frame = 11; frame <= 15; ++frame) {
    sounds.play(frame % 2 ? "first" : "second", 10, false);
    mixer.render(out.data(), kSampleRate / 60);
    EXPECT_EQ(mixer.active_voices(), 1) << "frame " << frame;
    EXPECT_NEAR(out.back(), 0.1f, 1e-3f) << "frame " << frame;
  }
}

// A sound sits where it happens across the view, at most halfway to either side.
TEST(Sounds, APlaceAcrossTheViewPansGentlyAndFollowsTheView) {
  RuntimeConfig config;
  config.save_dir = "/nonexistent-unused";
  Runtime rt(config);
  struct Case {
    double view_x, x, pan;
  };
  const Case kCases[] = {{0, 360, 0},     {0, 0, -0.5},   {0, 720, 0.5}, {0, 180, -0.25},
                         {0, -500, -0.5}, {0, 5000, 0.5}, {360, 720, 0}, {-360, 0, 0}};
  for (const Case& c : kCases) {
    rt.view().x = c.view_x;
    EXPECT_DOUBLE_EQ(rt.pan_at(c.x), c.pan) << c.view_x << " " << c.x;
  }
  rt.view().w = 0;
  EXPECT_EQ(rt.pan_at(100), 0) << "no view, no place";
}

}  // namespace
}  // namespace pel
