/*
 * Turns musical settings in Hz and seconds into the per-sample numbers the synth runs on, and does
 * whole-buffer work such as levels, fades and mixing. Envelope's constructor and the filters' set
 * methods compute coefficients here, which the inline per-sample methods in the header then apply.
 * Setting a filter changes its coefficients but not its state, so a cutoff can move in mid-sound
 * without a restart.
 */
#include "art/sounds/synth.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel::art {

namespace {

// Fraction of the way an exponential curve must close per sample to land on its target
// (aimed 5% past it) after `seconds`.
float curve_coef(float seconds) {
  float n = std::max(1.0f, seconds * kRate);
  // exp(-3.0445) is 1/21. A decay from 1 to 0 aims at -0.05, and after n samples 1.05 / 21 = 0.05
  // of that distance is left, so the level stands at 0.
  return 1 - fmath::exp(-3.0445f / n);
}

}  // namespace

float midi_hz(float note) {
  return 440.0f * fmath::exp2((note - 69.0f) / 12.0f);
}

int to_samples(float seconds) {
  return std::max(0, int(std::lround(seconds * kRate)));
}

Envelope::Envelope(const Adsr& shape, float hold)
    : attack_step_(1.0f / std::max(1.0f, shape.attack * kRate)),
      decay_coef_(curve_coef(shape.decay)),
      release_coef_(curve_coef(shape.release)),
      release_target_(0),
      sustain_(shape.sustain),
      hold_left_(to_samples(hold)) {}

void OnePole::set(float cutoff_hz) {
  coef_ = 1 - fmath::exp(-2 * kPi * std::clamp(cutoff_hz, 1.0f, kRate * 0.49f) / kRate);
}

void Svf::set(float cutoff_hz, float resonance) {
  float g = fmath::tan(kPi * std::clamp(cutoff_hz, 10.0f, kRate * 0.45f) / kRate);
  // The 0.98 cap keeps the damping k_ at 0.04 or more; at 0 the filter would ring without end.
  k_ = 2 - 2 * std::clamp(resonance, 0.0f, 0.98f);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float peak(const Samples& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float rms(const Samples& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return float(std::sqrt(sum / double(s.size())));
}

void scale_to_peak(Samples& s, float target) {
  float p = peak(s);
  // Silent and empty buffers stay as they are, since there is no peak to divide by.
  if (p <= 0) return;
  float k = target / p;
  for (float& v : s) v *= k;
}

void fade_edges(Samples& s, float in_seconds, float out_seconds) {
  int n = int(s.size());
  int in = std::min(n, std::max(1, to_samples(in_seconds)));
  int out = std::min(n, std::max(1, to_samples(out_seconds)));
  // The first and last samples land on exactly zero.
  for (int i = 0; i < in; ++i) s[size_t(i)] *= 0.5f - 0.5f * fmath::cos(kPi * float(i) / float(in));
  for (int i = 0; i < out; ++i)
    s[size_t(n - 1 - i)] *= 0.5f - 0.5f * fmath::cos(kPi * float(i) / float(out));
}

void mix_into(Samples& dst, const Samples& src, int at, float gain) {
  // A negative start moves the whole source to 0 rather than cutting its beginning.
  if (at < 0) at = 0;
  if (dst.size() < size_t(at) + src.size()) dst.resize(size_t(at) + src.size(), 0.0f);
  add_scaled(dst.data() + at, src.data(), src.size(), gain);
}

void add_scaled(float* __restrict dst, const float* __restrict src, size_t n, float gain) {
  // Four at a time, which the compiler turns into one vector operation.
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    dst[i] += src[i] * gain;
    dst[i + 1] += src[i + 1] * gain;
    dst[i + 2] += src[i + 2] * gain;
    dst[i + 3] += src[i + 3] * gain;
  }
  for (; i < n; ++i) dst[i] += src[i] * gain;
}

}  // namespace pel::art
