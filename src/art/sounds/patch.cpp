/*
 * Turns a Patch and a pitch into the samples of one note. Oscillators are summed for each sample,
 * then pass through an optional low-pass, optional saturation and the amp envelope, whose length
 * for the given hold sets the size of the result. Pitch and cutoff are refreshed once per block,
 * while their decays run every sample. All state is local to the call, so a note depends on its
 * arguments alone.
 */
#include "art/sounds/patch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/fmath.h"

namespace pel::art {

namespace {
constexpr int kMaxUnison = 7;
constexpr int kControlEvery = 16;  // pitch and cutoff move in blocks of this many samples
constexpr float kOpen = 18000;
}  // namespace

Samples play(const Patch& patch, float hz, float hold, float velocity, uint32_t seed) {
  Samples out(size_t(to_samples(patch.amp.length(hold))));
  Envelope amp(patch.amp, hold);
  Noise noise(seed * 2654435761u + 17);
  Svf filter;
  // A wide-open filter with nothing moving it would only cost time.
  const bool filtered = patch.cutoff < kOpen || patch.cutoff_env > 0 || patch.key_track > 0;

  // The clamp keeps the voice count within the fixed arrays, and zero or less still gives one
  // voice.
  const int voices = std::clamp(patch.unison, 1, kMaxUnison);
  std::array<float, kMaxUnison> ratio{};
  std::array<Phasor, kMaxUnison> osc{};
  for (int v = 0; v < voices; ++v) {
    // Spaces the voices evenly from -1 to 1: three get -1, 0 and 1, so 12 detune cents gives -12,
    // 0 and +12. A lone voice is handled apart, as it would divide by zero.
    float spread = voices == 1 ? 0.0f : 2.0f * float(v) / float(voices - 1) - 1.0f;
    ratio[size_t(v)] = fmath::exp2(patch.detune_cents * spread / 1200.0f);
    osc[size_t(v)] = Phasor(voices == 1 ? 0.0f : noise.uniform());
  }
  // Free phases add in power rather than amplitude, so four voices are each scaled by 0.5.
  const float voice_gain = 1.0f / std::sqrt(float(voices));
  const bool band_limited = patch.saw != 0 || patch.square != 0;
  Phasor sub_osc, sine_osc, fm_osc, lfo;

  // Per-sample decay that leaves 1/e of the bend after bend_time; the floor of one sample keeps a
  // zero time from dividing by zero.
  const float bend_coef = fmath::exp(-1.0f / std::max(1.0f, patch.bend_time * kRate));
  const float cut_coef = fmath::exp(-1.0f / std::max(1.0f, patch.cutoff_decay * kRate));
  const float fm_depth = patch.fm_index / (2 * kPi);  // the index is in radians, phases in cycles
  const float fm_coef = fmath::exp(-1.0f / std::max(1.0f, patch.fm_decay * kRate));
  const float vib_ramp = 1.0f / std::max(1.0f, 0.3f * kRate);
  const int vib_start = to_samples(patch.vibrato_delay);
  float bend = patch.bend, cut_env = velocity, fm_env = 1, vib_depth = 0;
  float step = hz / kRate;
  const float drive_gain = 1 + 4 * patch.drive;
  // Scales the saturated signal so that an input of 1 still comes out as 1 at any drive.
  const float drive_norm = patch.drive > 0 ? 1.0f / soft_clip(drive_gain) : 1.0f;

  for (size_t i = 0; i < out.size(); ++i) {
    // True at sample 0 too, so the filter is set before its first use.
    if (i % kControlEvery == 0) {
      float semis = bend;
      if (patch.vibrato_cents > 0 && int(i) >= vib_start) {
        vib_depth = std::min(1.0f, vib_depth + vib_ramp * kControlEvery);
        // The LFO advances once per block, so its step covers the whole block.
        semis += vib_depth * patch.vibrato_cents / 100.0f *
                 sine(lfo.next(patch.vibrato_hz * kControlEvery / kRate));
      }
      float f = hz * fmath::exp2(semis / 12.0f);
      step = std::min(0.45f, f / kRate);
      if (filtered)
        filter.set(patch.cutoff + patch.key_track * f + patch.cutoff_env * cut_env,
                   patch.resonance);
    }
    bend *= bend_coef;
    cut_env *= cut_coef;

    float x = 0;
    if (band_limited) {
      float sum = 0;
      for (int v = 0; v < voices; ++v) {
        float s = step * ratio[size_t(v)];
        float p = osc[size_t(v)].next(s);
        if (patch.saw != 0) sum += patch.saw * saw(p, s);
        if (patch.square != 0) sum += patch.square * square(p, s, patch.pulse_width);
      }
      x += sum * voice_gain;
    }
    if (patch.triangle != 0 || patch.sine != 0) {
      float mod = 0;
      if (patch.fm_index != 0) {
        mod = fm_depth * fm_env * sine(fm_osc.next(step * patch.fm_ratio));
        fm_env *= fm_coef;
      }
      // Sine and triangle share this phase; the FM offset bends the sine alone.
      float p = sine_osc.next(step);
      if (patch.sine != 0) x += patch.sine * sine(p + mod);
      if (patch.triangle != 0) x += patch.triangle * triangle(p);
    }
    if (patch.sub != 0) x += patch.sub * 0.7f * square(sub_osc.next(step * 0.5f), step * 0.5f);
    if (patch.noise != 0) x += patch.noise * noise.next();

    float y = filtered ? filter.low(x) : x;
    if (patch.drive > 0) y = soft_clip(y * drive_gain) * drive_norm;
    // Velocity comes after the drive, so a softer note is quieter without being less saturated.
    out[i] = y * amp.next() * velocity;
  }
  return out;
}

}  // namespace pel::art
