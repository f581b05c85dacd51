#include "art/sounds/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "art/sounds/effects.h"

namespace pel::art {
namespace {

const std::vector<std::string> kMusic = {"menu",      "gameplay",  "gameplay1", "gameplay2",
                                         "gameplay3", "gameplay4", "gameplay5", "gameplay6",
                                         "gameplay7", "gameplay8"};
// Names here must be mono and last under two seconds. Together with the 10 loops these 14 make the
// 24 sounds the bank size is compared with.
const std::vector<std::string> kEffects = {
    "wallimpact", "sound3",      "chunk_player", "object_blast", "object_closed",
    "powerup",    "levelup",     "stage1",       "stage2",       "winner",
    "button",     "wallimpact1", "wallimpact11", "wallimpact111"};

class SoundsTest : public testing::Test {
 protected:
  // Made once for the whole suite: rendering every sound is the slow part.
  static const SoundBank& bank() {
    // A local static is built on the first call and kept, so tests can run in any order or alone
    // and still share one bank. It is const, so no test can change what the next one reads.
    static const SoundBank made = [] {
      SoundBank b;
      make_sounds(b);
      return b;
    }();
    return made;
  }
  static std::vector<float> decoded(const std::vector<Sample>& s) {
    std::vector<float> out(s.size());
    std::transform(s.begin(), s.end(), out.begin(), decode_sample);
    return out;
  }
  static std::vector<float> samples(const std::string& name) {
    // An unknown name fails the calling test but gives back an empty vector instead of reading
    // through a missing sound, so the loop goes on to the remaining names.
    SoundId id = bank().find(name);
    EXPECT_NE(id, kNoSound) << name;
    return id == kNoSound ? std::vector<float>{} : decoded(bank().get(id)->samples);
  }
  static std::vector<std::string> all() {
    std::vector<std::string> names = kMusic;
    names.insert(names.end(), kEffects.begin(), kEffects.end());
    return names;
  }
  static double seconds(const std::vector<float>& s) { return double(s.size()) / kSampleRate; }
};

TEST_F(SoundsTest, EveryNamedSoundExistsOnce) {
  for (const std::string& name : all()) EXPECT_FALSE(samples(name).empty()) << name;
  // The lookups above show that no listed name is missing; the count shows that the bank holds
  // nothing beyond the lists.
  EXPECT_EQ(bank().size(), int(all().size()));
}

TEST_F(SoundsTest, EverySoundIsAudibleInRangeAndStartsAndEndsQuietly) {
  for (const std::string& name : all()) {
    const std::vector<float> s = samples(name);
    // front() and back() are undefined on an empty vector and the mean would divide by zero. The
    // missing sound has already been reported by samples().
    if (s.empty()) continue;
    double sum = 0;
    float peak = 0;
    for (float v : s) {
      sum += double(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(std::sqrt(sum / double(s.size())), 0.01) << name << " is nearly silent";
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_LT(std::fabs(s.front()), 0.01f) << name << " clicks at its start";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << name << " clicks at its end";
  }
}

// Every effect's loudest tenth of a second stays under the cap, a few dB over the music's own
// level, so no ping or jingle jumps out of the mix.
TEST_F(SoundsTest, NoEffectIsLouderThanTheCap) {
  for (const std::string& name : kEffects)
    EXPECT_LE(loudest_rms(samples(name)), kEffectLoudest * 1.001f) << name;
}

TEST_F(SoundsTest, EffectsAreShortAndLoopsLastEightToSixteenSeconds) {
  for (const std::string& name : kEffects) EXPECT_LT(seconds(samples(name)), 2.0) << name;
  for (const std::string& name : kMusic) {
    EXPECT_GE(seconds(samples(name)), 8.0) << name;
    EXPECT_LE(seconds(samples(name)), 16.0) << name;
  }
}

TEST_F(SoundsTest, LoopsJoinWithoutAJumpInEitherChannel) {
  for (const std::string& name : kMusic) {
    const SoundData* sound = bank().get(bank().find(name));
    ASSERT_NE(sound, nullptr) << name;
    for (const std::vector<float>& s : {decoded(sound->samples), decoded(sound->right)}) {
      if (s.size() < 2) continue;
      // The largest step between neighbouring samples inside the loop is the yardstick: the step
      // from the last sample back to the first may not exceed it, so the join is no sharper than
      // the music itself.
      float body = 0;
      for (size_t i = 1; i < s.size(); ++i) body = std::max(body, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s.front() - s.back()), body) << name;
      EXPECT_LT(std::fabs(s.front()), 0.01f) << name << " clicks at its start";
    }
  }
}

// The music is wide, about as wide as the home screen's: its channels differ, by a good part
// of what they share, never the bulk of it, while the low end (the kick and the bass) stays in
// the middle. Effects are mono and take their place from where they happen.
TEST_F(SoundsTest, MusicIsStereoWithSomeWidthAndEffectsAreMono) {
  for (const std::string& name : kMusic) {
    const SoundData* sound = bank().get(bank().find(name));
    ASSERT_NE(sound, nullptr) << name;
    ASSERT_EQ(sound->right.size(), sound->samples.size()) << name;
    double mid = 0, side = 0, low_mid = 0, low_side = 0;
    // Below about 120 Hz: two one-pole low-passes on each side.
    constexpr double kLow = 1 - 0.98305;  // 1 - exp(-2 pi 120 / 44100)
    double l1 = 0, l2 = 0, r1 = 0, r2 = 0;
    for (size_t i = 0; i < sound->samples.size(); ++i) {
      const double l = sound->samples[i], r = sound->right[i];
      mid += (l + r) * (l + r);
      side += (l - r) * (l - r);
      l1 += kLow * (l - l1);
      l2 += kLow * (l1 - l2);
      r1 += kLow * (r - r1);
      r2 += kLow * (r1 - r2);
      low_mid += (l2 + r2) * (l2 + r2);
      low_side += (l2 - r2) * (l2 - r2);
    }
    const double ratio = std::sqrt(side / mid);
    EXPECT_GT(ratio, 0.35) << name << " is nearly mono";
    EXPECT_LT(ratio, 0.6) << name << " falls apart into two sides";
    EXPECT_LT(std::sqrt(low_side / low_mid), 0.15) << name << " moves its low end off the middle";
  }
  for (const std::string& name : kEffects)
    EXPECT_TRUE(bank().get(bank().find(name))->right.empty()) << name;
}

// Loops made when first played, where they are asked for (headless) or in the background
// (the window, held while it paints or not), are the same to the bit as those made all at once.
TEST_F(SoundsTest, LoopsMadeOnDemandAreTheSameWhereverAndWhenTheyAreMade) {
  struct Way {
    const char* name;
    bool in_background, held;
  };
  for (const Way& way : {Way{"in place", false, false}, Way{"in the background", true, false},
                         Way{"in the background, held", true, true}}) {
    SCOPED_TRACE(way.name);
    MusicMaker maker(way.in_background, way.held);
    SoundBank on_demand;
    make_sounds_on_demand(on_demand, maker);
    ASSERT_EQ(on_demand.size(), bank().size());
    for (const std::string& name : kEffects) EXPECT_TRUE(on_demand.ready(on_demand.find(name)));
    const SoundId menu = on_demand.find("menu"), loop = on_demand.find("gameplay3");
    EXPECT_FALSE(on_demand.ready(loop));
    EXPECT_EQ(on_demand.request(loop), !way.in_background);
    on_demand.request(menu);
    if (way.held) {
      // Time enough to render both loops, were the maker not held.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      EXPECT_FALSE(on_demand.ready(loop));
      EXPECT_FALSE(on_demand.ready(menu));
    }
    maker.finish();  // begins held loops
    for (SoundId id : {menu, loop}) {
      ASSERT_TRUE(on_demand.ready(id));
      const SoundData& made = *on_demand.get(id);
      const SoundData& whole = *bank().get(bank().find(made.name));
      EXPECT_TRUE(made.samples == whole.samples) << made.name;
      EXPECT_TRUE(made.right == whole.right) << made.name;
    }
    // The home screen's loop stays; a gameplay loop goes and comes back the same.
    on_demand.release(menu);
    on_demand.release(loop);
    EXPECT_TRUE(on_demand.ready(menu));
    EXPECT_FALSE(on_demand.ready(loop));
    on_demand.request(loop);
    maker.finish();
    EXPECT_TRUE(on_demand.get(loop)->samples == bank().get(bank().find("gameplay3"))->samples);
  }
}

}  // namespace
}  // namespace pel::art
