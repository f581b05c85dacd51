/*
 * Plays small made-up sounds through a Mixer and compares the frames it renders with values worked
 * out by hand. A test starts voices with play, adjusts them by the id it returns or through the
 * master and bus gains, then pulls frames, which is what moves the voices along and lets finished
 * ones go. The output is interleaved stereo, and most tests read it through a helper that folds it
 * to one channel. Levels are mostly kept low enough to miss the soft clip, so sums and products
 * can be checked directly; the clipping tests go above it on purpose.
 */
#include "runtime/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "runtime/art_pack.h"
#include "runtime/sounds.h"

namespace pel {
namespace {

// Sounds are stored in 16-bit steps, so what plays is within one step of what was asked for.
constexpr float kOneStep = 1.0f / kSampleScale;

// With a flat level the playing position does not matter, so one rendered frame is enough to read
// off gain, pan or clipping.
SoundData constant(int n, float value) {
  return SoundData{.name = "constant",
                   .samples = encode_samples(std::vector<float>(size_t(n), value))};
}

// 0, 0.005, 0.01 ... stays below the soft-clip knee, and every sample is distinct.
SoundData ramp(int n) {
  SoundData s{.name = "ramp"};
  // The longest ramp used here has 100 samples and so peaks at 0.005 * 99 = 0.495.
  for (int i = 0; i < n; ++i) s.samples.push_back(encode_sample(0.005f * float(i)));
  return s;
}

// Renders frames and returns the left channel, checking the right one matches it.
std::vector<float> render(Mixer& mixer, int frames) {
  // The 123 fill is far outside the output range, so a frame the mixer skipped, or added to
  // instead of overwriting, shows up in the comparison.
  std::vector<float> out(2 * size_t(frames), 123.0f);
  mixer.render(out.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    // Exact equality holds for centred mono voices. Tests that pan or play stereo must call
    // mixer.render themselves.
    EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "frame " << f;
    left[f] = out[2 * f];
  }
  return left;
}

TEST(Mixer, OneShotPlaysItsSamplesThenSilenceAndFreesItsVoice) {
  Mixer mixer;
  SoundData sound = ramp(100);
  ASSERT_NE(mixer.play(sound, 7, 1, false), 0u);
  EXPECT_TRUE(mixer.is_playing(7));
  EXPECT_EQ(mixer.active_voices(), 1);

  // One frame short of the 100 samples, so the voice must still count as playing afterwards.
  std::vector<float> first = render(mixer, 99);
  for (int f = 0; f < 99; ++f)
    EXPECT_NEAR(first[f], decode_sample(sound.samples[f]), kOneStep) << f;
  EXPECT_TRUE(mixer.is_playing(7));  // the last sample is still to come

  std::vector<float> rest = render(mixer, 50);
  // The sound ends inside this block: frame 0 is sample 99 and the other 49 frames must be exact
  // zeros, not leftovers or a repeat.
  EXPECT_NEAR(rest[0], decode_sample(sound.samples[99]), kOneStep);
  for (int f = 1; f < 50; ++f) EXPECT_EQ(rest[f], 0.0f) << f;
  EXPECT_FALSE(mixer.is_playing(7));
  EXPECT_EQ(mixer.active_voices(), 0);
}

// A pan keeps the near channel full and turns the far one down; a stereo sound keeps its two
// channels apart, and one whose right channel does not match plays as mono.
TEST(Mixer, PanPlacesAVoiceAndStereoSoundsKeepTheirChannels) {
  struct Case {
    float pan, left, right;
  };
  // The far channel is scaled by 1 - |pan|, so at 0.5 the left gets 0.4 * 0.5 = 0.2 and the right
  // keeps 0.4. A pan of 7 acts as 1, and a NaN pan as the centre.
  const Case kCases[] = {
      {-1, 0.4f, 0}, {-0.5f, 0.4f, 0.2f},        {0, 0.4f, 0.4f}, {0.5f, 0.2f, 0.4f}, {1, 0, 0.4f},
      {7, 0, 0.4f},  {std::nanf(""), 0.4f, 0.4f}};
  SoundData sound = constant(100, 0.4f);
  for (const Case& c : kCases) {
    Mixer mixer;
    mixer.play(sound, 1, 1, false, c.pan);
    float out[2] = {};
    mixer.render(out, 1);
    EXPECT_NEAR(out[0], c.left, kOneStep) << c.pan;
    EXPECT_NEAR(out[1], c.right, kOneStep) << c.pan;
  }
  Mixer mixer;
  VoiceId v = mixer.play(sound, 1, 1, false, -1);
  // Moves the voice from hard left to hard right after play, so the output must follow the newer
  // pan and not the one given at the start.
  mixer.set_pan(v, 1);
  float out[2] = {};
  mixer.render(out, 1);
  EXPECT_NEAR(out[0], 0, kOneStep) << "a playing voice moves";
  EXPECT_NEAR(out[1], 0.4f, kOneStep);

  SoundData stereo = constant(100, 0.3f);
  stereo.right.assign(100, encode_sample(-0.1f));
  SoundData lopsided = constant(100, 0.3f);
  // 50 right samples against 100 left ones: the right channel is ignored and both outputs carry
  // the left's 0.3.
  lopsided.right.assign(50, encode_sample(-0.1f));
  for (const SoundData* s : {&stereo, &lopsided}) {
    Mixer m;
    m.play(*s, 1, 1, true);
    m.render(out, 1);
    EXPECT_NEAR(out[0], 0.3f, kOneStep);
    EXPECT_NEAR(out[1], s == &stereo ? -0.1f : 0.3f, kOneStep);
  }
}

TEST(Mixer, SilentWithoutVoicesAndEmptySoundsDoNotPlay) {
  Mixer mixer;
  for (float v : render(mixer, 16)) EXPECT_EQ(v, 0.0f);  // overwrites the 123s
  SoundData empty{.name = "empty"};
  // Asked to loop, an empty sound has nothing to wrap round to, so play refuses it with id 0 and
  // takes no voice.
  EXPECT_EQ(mixer.play(empty, 1, 1, true), 0u);
  EXPECT_EQ(mixer.active_voices(), 0);
}

TEST(Mixer, LoopWrapsWithoutAGap) {
  Mixer mixer;
  SoundData sound = ramp(10);
  mixer.play(sound, 1, 1, true);
  // 35 frames over 10 samples cross the loop point three times; frame 10 must already be sample 0
  // again, with no silent or repeated frame between.
  std::vector<float> out = render(mixer, 35);
  for (int f = 0; f < 35; ++f)
    EXPECT_NEAR(out[f], decode_sample(sound.samples[f % 10]), kOneStep) << f;
  EXPECT_TRUE(mixer.is_playing(1));
}

TEST(Mixer, LoopInterpolatesAcrossTheLoopPointFromSampleZero) {
  struct Case {
    float pitch;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // 3.5 lies between the last sample (0.7) and sample 0 (0.1).
      {0.5f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.4f, 0.1f, 0.2f}},
      // Positions 0, 1.5, 3, 4.5 -> 0.5, 2, 3.5, 5 -> 1, 2.5, 4 -> 0: the overshoot carries on.
      {1.5f, {0.1f, 0.4f, 0.7f, 0.2f, 0.5f, 0.4f, 0.3f, 0.6f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Mixer mixer;
    SoundData sound{.name = "steps", .samples = encode_samples({0.1f, 0.3f, 0.5f, 0.7f})};
    // The pitch is set before the first render, so frame 0 is at position 0 and frame f at f *
    // pitch, wrapped at 4. At 1.5, frame 3 is at 4.5, which wraps to 0.5 and gives (0.1 + 0.3) / 2
    // = 0.2.
    mixer.set_pitch(mixer.play(sound, 1, 1, true), c.pitch);
    int frames = int(c.expected.size());
    std::vector<float> out = render(mixer, frames);
    for (int f = 0; f < frames; ++f) EXPECT_NEAR(out[f], c.expected[f], kOneStep) << f;
  }
}

TEST(Mixer, PitchChangesHowFastASoundIsRead) {
  struct Case {
    float pitch;
    int frames_to_finish;
  };
  // A sound lasts its length divided by the pitch, rounded up: at 3.0, frame 33 reads position 99,
  // the last sample, so 34 frames are needed.
  for (Case c : {Case{1.0f, 100}, Case{2.0f, 50}, Case{0.5f, 200}, Case{3.0f, 34}}) {
    SCOPED_TRACE(c.pitch);
    Mixer mixer;
    SoundData sound = ramp(100);
    mixer.set_pitch(mixer.play(sound, 1, 1, false), c.pitch);
    std::vector<float> out = render(mixer, c.frames_to_finish - 1);
    // The ramp is a straight line, so interpolating between two samples lands on it too, and the
    // expected value is simply 0.005 times the position.
    for (int f = 0; f < c.frames_to_finish - 1; ++f)
      EXPECT_NEAR(out[f], 0.005f * c.pitch * float(f), kOneStep) << f;
    EXPECT_TRUE(mixer.is_playing(1));
    render(mixer, 1);
    EXPECT_FALSE(mixer.is_playing(1));
  }
}

TEST(Mixer, RenderingInPiecesMatchesRenderingAtOnce) {
  SoundData a = ramp(37);
  SoundData b = constant(50, 0.2f);
  auto start = [&](Mixer& m) {
    // Fractional pitches leave the position between samples at the block edges, so a mixer that
    // rounded it there would drift from the single render.
    m.set_pitch(m.play(a, 1, 1, true), 1.3f);
    m.set_pitch(m.play(b, 2, 1, false), 0.7f);
  };
  Mixer whole, pieces;
  start(whole);
  start(pieces);
  std::vector<float> expected = render(whole, 300);
  std::vector<float> got;
  // The pieces add up to 300. The one-shot needs 72 frames (50 / 0.7, rounded up), so it ends
  // inside the 64-frame piece and not on an edge.
  for (int n : {1, 17, 64, 3, 100, 115}) {
    std::vector<float> part = render(pieces, n);
    got.insert(got.end(), part.begin(), part.end());
  }
  ASSERT_EQ(got.size(), expected.size());
  for (size_t f = 0; f < got.size(); ++f) EXPECT_NEAR(got[f], expected[f], kOneStep) << f;
}

TEST(Mixer, VoiceIdsAreNeverZeroNorReused) {
  Mixer mixer;
  SoundData sound = constant(10, 0.1f);
  std::set<VoiceId> seen;
  for (int i = 0; i < 3 * Mixer::kVoices; ++i) {
    VoiceId v = mixer.play(sound, i, 1, false);
    EXPECT_NE(v, 0u);
    EXPECT_TRUE(seen.insert(v).second) << "reused " << v;
    // Voices come free in both ways, by stop and by running out. Without that the mixer would fill
    // up, and since equal priorities do not steal, play would return 0.
    if (i % 2) mixer.stop(v);
    if (i % 5 == 0) render(mixer, 10);  // frees finished voices for reuse
  }
}

TEST(Mixer, ANewSoundStealsTheOldestOfTheLowestPriorityBelowIt) {
  Mixer mixer;
  SoundData sound = constant(1000, 0.01f);
  // Voice 0 is the oldest but priority 5; voices 2.. are the lowest, priority 1.
  std::vector<VoiceId> voices;
  for (int i = 0; i < Mixer::kVoices; ++i)
    voices.push_back(mixer.play(sound, i, i == 0 ? 5 : i == 1 ? 2 : 1, false));

  // Sound 2 goes first as the oldest at priority 1. Its place then holds priority 10, so the next
  // steal takes sound 3, while sounds 0 and 1 survive despite being older.
  EXPECT_NE(mixer.play(sound, 100, 10, false), 0u);
  EXPECT_FALSE(mixer.is_playing(2));
  EXPECT_NE(mixer.play(sound, 101, 10, false), 0u);
  EXPECT_FALSE(mixer.is_playing(3));
  for (int i : {0, 1, 4, Mixer::kVoices - 1}) EXPECT_TRUE(mixer.is_playing(i)) << i;
  EXPECT_TRUE(mixer.is_playing(100));
  EXPECT_TRUE(mixer.is_playing(101));
  EXPECT_EQ(mixer.active_voices(), Mixer::kVoices);

  // The stolen voice's old id no longer reaches the sound that took its place.
  mixer.stop(voices[2]);
  mixer.set_gain(voices[2], 0);
  EXPECT_TRUE(mixer.is_playing(100));
  EXPECT_EQ(mixer.active_voices(), Mixer::kVoices);
}

TEST(Mixer, ASoundDoesNotPlayWhenNoVoiceIsBelowItsPriority) {
  Mixer mixer;
  SoundData sound = constant(1000, 0.01f);
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.play(sound, i, 10, false);
  // A refused sound returns 0 and must leave the full set of voices as it was.
  EXPECT_EQ(mixer.play(sound, 100, 1, false), 0u);
  EXPECT_EQ(mixer.play(sound, 101, 10, false), 0u);  // equal priority does not steal
  EXPECT_FALSE(mixer.is_playing(100));
  EXPECT_FALSE(mixer.is_playing(101));
  for (int i = 0; i < Mixer::kVoices; ++i) EXPECT_TRUE(mixer.is_playing(i)) << i;
}

TEST(Mixer, StopsOneVoiceOneSoundOrEverything) {
  Mixer mixer;
  SoundData sound = constant(1000, 0.01f);
  VoiceId a1 = mixer.play(sound, 1, 1, true);
  mixer.play(sound, 1, 1, false);
  mixer.play(sound, 1, 1, true);
  mixer.play(sound, 2, 1, true);
  VoiceId b2 = mixer.play(sound, 2, 1, false);

  // Sound 1 has three voices and sound 2 has two. Stopping by voice id ends one of the five, while
  // stop_sound then ends both voices sound 1 has left.
  mixer.stop(a1);
  EXPECT_TRUE(mixer.is_playing(1));
  EXPECT_EQ(mixer.active_voices(), 4);

  mixer.stop_sound(1);
  EXPECT_FALSE(mixer.is_playing(1));
  EXPECT_TRUE(mixer.is_playing(2));
  EXPECT_EQ(mixer.active_voices(), 2);

  mixer.stop(b2);
  EXPECT_EQ(mixer.active_voices(), 1);
  mixer.stop_all();
  EXPECT_EQ(mixer.active_voices(), 0);
  for (float v : render(mixer, 8)) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, PauseKeepsPositionsAndHoldsNewSoundsUntilResume) {
  Mixer mixer;
  SoundData music = ramp(100);
  SoundData hit = constant(100, 0.1f);
  mixer.play(music, 1, 1, false);
  render(mixer, 30);

  mixer.pause_all();
  mixer.play(hit, 2, 1, false);
  // 500 frames is far longer than either sound, so both would have finished if positions moved
  // during the pause.
  for (float v : render(mixer, 500)) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(mixer.is_playing(1));
  EXPECT_TRUE(mixer.is_playing(2));
  EXPECT_EQ(mixer.active_voices(), 2);

  mixer.resume_all();
  // The music had played 30 of its 100 samples, so these 70 frames finish it exactly. The hit
  // starts from its first sample on resume and has 30 left.
  std::vector<float> out = render(mixer, 70);
  for (int f = 0; f < 70; ++f)
    EXPECT_NEAR(out[f], decode_sample(music.samples[30 + f]) + 0.1f, kOneStep) << f;
  EXPECT_FALSE(mixer.is_playing(1));
  EXPECT_TRUE(mixer.is_playing(2));
}

TEST(Mixer, MasterVoiceAndSoundGainsMultiply) {
  struct Case {
    float master_set;
    float master_kept;
  };
  // The master is kept within 0..1: 1.5 becomes 1 and -2 becomes 0.
  for (Case c : {Case{1, 1}, Case{0.25f, 0.25f}, Case{0, 0}, Case{1.5f, 1}, Case{-2, 0}}) {
    SCOPED_TRACE(c.master_set);
    Mixer mixer;
    SoundData sound = constant(10, 0.5f);
    mixer.play(sound, 1, 1, false);
    mixer.set_master(c.master_set);
    EXPECT_EQ(mixer.master(), c.master_kept);
    EXPECT_NEAR(render(mixer, 1)[0], 0.5f * c.master_kept, kOneStep);
  }
  Mixer mixer;
  SoundData sound = constant(10, 0.8f);
  sound.gain = 0.5f;
  mixer.set_gain(mixer.play(sound, 1, 1, false), 0.5f);
  mixer.set_master(0.5f);
  // Sound gain, voice gain and master all apply: 0.8 * 0.5 * 0.5 * 0.5 = 0.1.
  EXPECT_NEAR(render(mixer, 1)[0], 0.1f, kOneStep);

  // Master turns the mix down before the soft clip, so a quiet game is not squashed.
  Mixer loud;
  SoundData big = constant(10, 0.6f);
  loud.play(big, 1, 1, false);
  loud.play(big, 1, 1, false);
  loud.set_master(0.5f);
  // The two voices sum to 1.2, and half of that is 0.6. Clipping first would hold the sum under 1
  // and give less than 0.5.
  EXPECT_NEAR(render(loud, 1)[0], 0.6f, kOneStep);
}

TEST(Mixer, LoudSumsBendIntoRangeAndQuietOnesPassUnchanged) {
  for (float level : {1.0f, -1.0f}) {
    Mixer mixer;
    SoundData loud = constant(10, level);
    // Every voice at full level with its gain raised pushes the sum far past the ceiling, where
    // the output must settle just under it and keep its sign.
    for (int i = 0; i < Mixer::kVoices; ++i) mixer.set_gain(mixer.play(loud, i, 1, false), 4);
    float y = render(mixer, 1)[0];
    EXPECT_LE(std::abs(y), Mixer::kCeiling);
    EXPECT_GT(std::abs(y), Mixer::kCeiling - 0.01f);
    EXPECT_EQ(y > 0, level > 0);
  }
  Mixer mixer;
  SoundData quiet = constant(10, 0.19f);
  SoundData against = constant(10, -0.05f);
  for (int i = 0; i < 4; ++i) mixer.play(quiet, 1, 1, false);
  mixer.play(against, 2, 1, false);
  // The clip acts on the sum of the voices: 4 * 0.19 - 0.05 = 0.71, still low enough to pass
  // unbent.
  EXPECT_NEAR(render(mixer, 1)[0], 0.71f, 5 * kOneStep);  // five voices, each off by a step at most

  Mixer broken;
  SoundData nan{.name = "nan", .samples = encode_samples({std::nanf(""), 0.3f})};
  broken.play(nan, 1, 1, false);
  std::vector<float> out = render(broken, 2);
  EXPECT_EQ(out[0], 0.0f);  // a broken sample is stored as silence, not sent to the device
  EXPECT_NEAR(out[1], 0.3f, kOneStep);
}

TEST(Mixer, SoftClipCurveIsSmoothAndMonotonic) {
  SoundData one = constant(10, 1.0f);
  float previous = 0;
  constexpr float kStep = 0.01f;
  for (float g = 0; g < 20; g += kStep) {
    // A new mixer for each gain makes y depend on g alone, so neighbouring values trace the curve.
    Mixer mixer;
    mixer.set_gain(mixer.play(one, 1, 1, false), g);
    float y = render(mixer, 1)[0];
    if (g <= Mixer::kKnee) {
      EXPECT_NEAR(y, g, kOneStep) << g;
    }
    if (g >= Mixer::kKnee + 0.1f && g <= 0.95f) {
      EXPECT_LT(y, std::min(g, Mixer::kCeiling) - 0.005f) << g;  // bent, where a hard clip keeps it
    }
    EXPECT_GE(y, previous) << g;
    // The output may not rise faster than the input, so the slope stays at or below 1; the extra
    // 0.1% leaves room for float rounding.
    EXPECT_LE(y - previous, kStep * 1.001f) << g;  // no jump at the knee
    EXPECT_LE(y, Mixer::kCeiling) << g;            // -1 dBFS, however loud the sum
    previous = y;
  }
  EXPECT_GT(previous, Mixer::kCeiling - 0.001f);
}

// Loops are the music, the rest effects; each bus scales its own voices, playing ones too, and
// the master still silences both.
TEST(MixerBuses, EachBusScalesItsOwnVoicesAtOnceUnderTheMaster) {
  // The loop flag given to play picks the bus, not the sound or its priority. Both sounds are long
  // enough to keep playing through every render below.
  const SoundData music = constant(4000, 0.2f), effect = constant(4000, 0.1f);
  Mixer mixer;
  mixer.play(music, 1, 10, true);
  mixer.play(effect, 2, 1, false);
  EXPECT_NEAR(render(mixer, 1)[0], 0.3f, 2 * kOneStep);
  mixer.set_bus_gain(Bus::kMusic, 0.5f);
  // The voice is already playing, and the new gain shows in the next frame: 0.2 * 0.5 + 0.1 = 0.2.
  EXPECT_NEAR(render(mixer, 1)[0], 0.2f, 2 * kOneStep);
  mixer.set_bus_gain(Bus::kEffects, 0);
  EXPECT_NEAR(render(mixer, 1)[0], 0.1f, 2 * kOneStep);
  mixer.set_bus_gain(Bus::kEffects, 1);
  mixer.set_master(0);
  EXPECT_EQ(render(mixer, 1)[0], 0.0f);
  mixer.set_master(1);
  mixer.set_bus_gain(Bus::kMusic, 7);  // kept within 0..1
  EXPECT_EQ(mixer.bus_gain(Bus::kMusic), 1.0f);
  EXPECT_NEAR(render(mixer, 1)[0], 0.3f, 2 * kOneStep);
}

// A loop long enough that the mapping lets go of pages behind the player and comes round.
TEST(Mixer, ALoopPlayedFromItsFileSoundsAsTheSameLoopInMemory) {
  const std::string path = testing::TempDir() + "/mixer-loop.pack";
  PackedLoop loop{"menu", {}, {}};
  for (int i = 0; i < 200000; ++i) {
    // Left stays within -10000..9999 and right within -8999..9000, so both fit a 16-bit sample.
    // The channels differ, so swapping them would show.
    loop.left.push_back(Sample((i * 37) % 20000 - 10000));
    loop.right.push_back(Sample(9000 - (i * 11) % 18000));
  }
  std::string error;
  ASSERT_TRUE(write_art_pack(PictureBank(), {loop}, "k", path, &error)) << error;
  PictureBank bank;
  PixelStore pixels;
  PackLoops loops;
  // The key must be the one the pack was written with, and the loop is then looked up by its name.
  ASSERT_TRUE(read_art_pack(path, "k", bank, pixels, &loops));
  SoundData mapped{.name = "menu"};
  // This sound has no samples of its own; the mixer has to read both channels through the mapping.
  mapped.mapped = loops.map("menu");
  ASSERT_NE(mapped.mapped, nullptr);
  const SoundData in_memory{.name = "menu", .samples = loop.left, .right = loop.right};

  for (float pitch : {1.0f, 1.5f}) {
    SCOPED_TRACE(pitch);
    Mixer a, b;
    // Both mixers get the same pan, pitch and block sizes, so their arithmetic is the same and the
    // output can be compared exactly. The 1.5 pitch also makes the mapped loop interpolate,
    // including across its end.
    a.set_pitch(a.play(mapped, 1, 1, true, 0.3f), pitch);
    b.set_pitch(b.play(in_memory, 1, 1, true, 0.3f), pitch);
    std::vector<float> from_file(2 * 4096), from_memory(2 * 4096);
    // Twice round the loop, in device-sized pieces.
    for (int piece = 0; piece < 2 * 200000 * 2 / 4096 + 1; ++piece) {
      a.render(from_file.data(), 4096);
      b.render(from_memory.data(), 4096);
      ASSERT_EQ(from_file, from_memory) << "piece " << piece;
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pel
