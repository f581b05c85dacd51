// A small synth toolkit: pitch, oscillators, noise, envelopes, filters and sample buffers.
// Everything runs at kSampleRate on plain floats; oscillators take a phase in cycles.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/sound_data.h"

namespace pel::art {

using Samples = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = float(kSampleRate);

// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz); fractions bend between notes.
float midi_hz(float note);
// Whole samples in a duration (never negative).
int to_samples(float seconds);

// Oscillators. `phase` is in cycles, [0, 1); `step` is the phase advance per sample (hz / rate),
// which the band-limited shapes use to round off their jumps (PolyBLEP) so they do not alias.
inline float sine(float phase);      // any phase, wrapped; table lookup
inline float triangle(float phase);  // any phase, wrapped
inline float saw(float phase, float step);
inline float square(float phase, float step, float width = 0.5f);

// A phase accumulator for one oscillator.
class Phasor {
 public:
  Phasor() = default;
  explicit Phasor(float start) : phase_(start) {}
  // Returns the current phase, then moves on by step cycles (step below 1).
  float next(float step) {
    float p = phase_;
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
    return p;
  }

 private:
  float phase_ = 0;
};

// White noise in [-1, 1), repeatable from its seed.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(int32_t(state_)) * (1.0f / 2147483648.0f);
  }
  float uniform() { return next() * 0.5f + 0.5f; }  // in [0, 1)

 private:
  uint32_t state_;
};

// Envelope shape, times in seconds. Attack is linear; decay and release are exponential
// curves that reach their target in the given time, so a note ends exactly at hold + release.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;  // level 0..1 while the key is held
  float release = 0.1f;
  float length(float hold) const { return hold + release; }
};

// Runs an Adsr for a key held `hold` seconds, one sample at a time.
class Envelope {
 public:
  Envelope(const Adsr& shape, float hold);
  float next();

 private:
  enum class Stage { kAttack, kDecay, kRelease, kDone };
  Stage stage_ = Stage::kAttack;
  float level_ = 0;
  float attack_step_, decay_coef_, release_coef_, release_target_, sustain_;
  int hold_left_;
};

// One-pole low/high-pass: a gentle 6 dB/octave slope, cheap enough to run anywhere.
class OnePole {
 public:
  explicit OnePole(float cutoff_hz = 1000) { set(cutoff_hz); }
  void set(float cutoff_hz);
  float low(float x) { return state_ += coef_ * (x - state_); }
  float high(float x) { return x - low(x); }

 private:
  float coef_ = 1, state_ = 0;
};

// Two-pole state-variable filter (trapezoidal form, the same response as a biquad) whose
// cutoff may move while it runs. Resonance 0 is soft, near 1 it rings.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  explicit Svf(float cutoff_hz = 1000, float resonance = 0) { set(cutoff_hz, resonance); }
  void set(float cutoff_hz, float resonance);
  Out process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }
  float low(float x) { return process(x).low; }
  float band(float x) { return process(x).band; }
  float high(float x) { return process(x).high; }

 private:
  float k_ = 2, a1_ = 1, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Smooth saturation like tanh: about linear near 0, bends towards +-1.
inline float soft_clip(float x);

// Buffers.
float peak(const Samples& s);
float rms(const Samples& s);
void scale_to_peak(Samples& s, float target);
// Raised-cosine fades at both ends, so a sound starts and stops without a click.
void fade_edges(Samples& s, float in_seconds, float out_seconds);
// Adds src * gain into dst starting at sample `at`, growing dst when src runs past its end.
void mix_into(Samples& dst, const Samples& src, int at, float gain = 1);
// dst[i] += src[i] * gain for n samples; the two must not overlap.
void add_scaled(float* dst, const float* src, size_t n, float gain);

// Small per-sample functions, inline so the inner loops stay tight.

namespace detail {
constexpr int kSineSize = 4096;
// One cycle of sine plus a repeat of its first entry, built at compile time from a Taylor series
// (exact to float precision over -pi..pi), so it needs no start-up work.
constexpr std::array<float, kSineSize + 1> make_sine_table() {
  std::array<float, kSineSize + 1> t{};
  constexpr double kPiD = 3.14159265358979323846;
  for (int i = 0; i <= kSineSize; ++i) {
    double x = 2 * kPiD * i / kSineSize;
    if (x > kPiD) x -= 2 * kPiD;
    double term = x, sum = x;
    for (int k = 1; k < 14; ++k) {
      term *= -x * x / double((2 * k) * (2 * k + 1));
      sum += term;
    }
    t[size_t(i)] = float(sum);
  }
  return t;
}
inline constexpr std::array<float, kSineSize + 1> kSineTable = make_sine_table();
constexpr float kOvershoot = 0.05f;  // envelope curves aim this far past their target
// Rounds off a unit jump at phase 0 over one sample on each side.
inline float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace detail

inline float sine(float phase) {
  const float* t = detail::kSineTable.data();
  float p = (phase - float(int(phase) - (phase < 0))) * detail::kSineSize;
  int i = int(p);
  if (i >= detail::kSineSize) i = detail::kSineSize - 1;
  float f = p - float(i);
  return t[i] + f * (t[i + 1] - t[i]);
}

inline float triangle(float phase) {
  float p = phase - float(int(phase) - (phase < 0));
  return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
}

inline float saw(float phase, float step) {
  return 2 * phase - 1 - detail::blep(phase, step);
}

inline float square(float phase, float step, float width) {
  // Offset so narrow pulses stay centred on zero.
  float v = (phase < width ? 1.0f : -1.0f) + 1 - 2 * width;
  float falling = phase - width;
  if (falling < 0) falling += 1;
  return v + detail::blep(phase, step) - detail::blep(falling, step);
}

inline float Envelope::next() {
  if (stage_ != Stage::kRelease && stage_ != Stage::kDone && hold_left_-- <= 0) {
    stage_ = Stage::kRelease;
    release_target_ = -detail::kOvershoot * level_;
  }
  switch (stage_) {
    case Stage::kAttack:
      level_ += attack_step_;
      if (level_ >= 1) {
        level_ = 1;
        stage_ = Stage::kDecay;
      }
      break;
    case Stage::kDecay: {
      float target = sustain_ - detail::kOvershoot * (1 - sustain_);
      level_ = std::max(sustain_, level_ + (target - level_) * decay_coef_);
      break;
    }
    case Stage::kRelease:
      level_ += (release_target_ - level_) * release_coef_;
      if (level_ <= 0) {
        level_ = 0;
        stage_ = Stage::kDone;
      }
      break;
    case Stage::kDone:
      break;
  }
  return level_;
}

inline float soft_clip(float x) {
  x = x < -3 ? -3 : (x > 3 ? 3 : x);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

}  // namespace pel::art
