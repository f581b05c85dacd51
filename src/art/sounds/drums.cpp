/*
 * Renders electronic drum hits sample by sample from the tuning in a Kit. Each hit sizes its
 * buffer up front, shapes oscillators, filtered noise or both with decaying levels, and leaves
 * through finish. Phases, filters and noise are local to a call, so hits share no state, and each
 * kind offsets the kit's seed differently to draw its own noise.
 */
#include "art/sounds/drums.h"

#include <array>
#include <cmath>

#include "runtime/fmath.h"

namespace pel::art {

namespace {

// Decay factor per sample for a level that falls to 1/e in `seconds`.
float decay_per_sample(float seconds) {
  // After seconds * kRate multiplications the level is e^-1, about 0.37. The time must be above
  // zero.
  return fmath::exp(-1.0f / (seconds * kRate));
}

Samples finish(Samples s) {
  scale_to_peak(s, 1.0f);
  fade_edges(s, 0.0008f, 0.004f);
  return s;
}

}  // namespace

Samples kick(const Kit& kit) {
  Samples s(size_t(to_samples(kit.kick_decay)));
  Phasor body;
  Noise noise(kit.seed);
  OnePole click_tone(3500);
  const float pitch_fall = decay_per_sample(0.035f);
  const float click_fall = decay_per_sample(0.004f);
  // Holds its boom at first, then drops away fast, about -40 dB by kick_decay.
  const float width = 0.45f * kit.kick_decay * kRate;
  // pitch is the excess over kick_hz: with the defaults the sweep starts at 48 * 3.5 = 168 Hz and
  // settles toward 48.
  float pitch = kit.kick_punch - 1, click = kit.kick_click;
  for (size_t i = 0; i < s.size(); ++i) {
    float hz = kit.kick_hz * (1 + pitch);
    float t = float(i) / width;
    float x =
        sine(body.next(hz / kRate)) * fmath::exp(-t * t) + click_tone.low(noise.next()) * click;
    s[i] = soft_clip(1.6f * x);
    pitch *= pitch_fall;
    click *= click_fall;
  }
  return finish(std::move(s));
}

Samples snare(const Kit& kit) {
  // After four decay times the noise is down to e^-4, about 2% of its start, so the closing fade
  // has little left to cut.
  Samples s(size_t(to_samples(kit.snare_decay * 4)));
  Phasor body;
  Noise noise(kit.seed + 1);
  Svf rattle(5200, 0.2f);
  OnePole low_cut(900);
  const float tone_fall = decay_per_sample(0.055f);
  const float noise_fall = decay_per_sample(kit.snare_decay);
  const float pitch_fall = decay_per_sample(0.02f);
  float tone = kit.snare_tone, hiss = 1 - kit.snare_tone * 0.5f, pitch = 0.5f;
  for (float& v : s) {
    float body_x = sine(body.next(kit.snare_hz * (1 + pitch) / kRate)) * tone;
    float n = noise.next();
    float noise_x = (low_cut.high(n) + 0.6f * rattle.band(n)) * hiss;
    v = body_x + noise_x;
    tone *= tone_fall;
    hiss *= noise_fall;
    pitch *= pitch_fall;
  }
  return finish(std::move(s));
}

Samples clap(const Kit& kit) {
  Samples s(size_t(to_samples(0.35f)));
  Noise noise(kit.seed + 2);
  Svf tone(kit.clap_hz, 0.35f);
  OnePole air(600);
  // A few hands slightly apart, then the room.
  constexpr std::array<float, 4> kBursts = {0.0f, 0.011f, 0.021f, 0.030f};
  const float burst_fall = decay_per_sample(0.006f);
  const float tail_fall = decay_per_sample(0.075f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    float env = 0;
    for (size_t b = 0; b < kBursts.size(); ++b) {
      float dt = t - kBursts[b];
      if (dt < 0) continue;
      float fall = b + 1 == kBursts.size() ? tail_fall : burst_fall;
      // pow gives the burst's level dt seconds after its start. Taking the largest instead of the
      // sum keeps overlapping bursts from piling up; the last one falls slowly and forms the room.
      env = std::max(env, fmath::pow(fall, dt * kRate));
    }
    float n = noise.next();
    s[i] = (tone.band(n) * 1.4f + air.high(n) * 0.35f) * env;
  }
  return finish(std::move(s));
}

Samples hat(const Kit& kit, bool open) {
  float decay = open ? kit.open_decay : kit.hat_decay;
  Samples s(size_t(to_samples(decay * 4)));
  Noise noise(kit.seed + (open ? 4 : 3));
  // Six detuned squares at odd ratios ring like a cymbal once only their highs are kept.
  constexpr std::array<float, 6> kMetal = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  std::array<Phasor, 6> metal{};
  Svf high_a(kit.hat_hz, 0.3f), high_b(kit.hat_hz * 0.8f, 0.1f);
  const float fall = decay_per_sample(decay);
  float amp = 1;
  for (float& v : s) {
    float m = 0;
    for (size_t k = 0; k < kMetal.size(); ++k) {
      float step = kMetal[k] * 1.7f / kRate;
      m += square(metal[k].next(step), step);
    }
    float x = m * 0.12f + noise.next() * 0.6f;
    // Two high-passes in series, the second tuned 20% lower, remove the squares' low fundamentals.
    v = high_b.high(high_a.high(x)) * amp;
    amp *= fall;
  }
  return finish(std::move(s));
}

}  // namespace pel::art
