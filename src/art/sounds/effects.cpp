/*
 * Synthesizes the game's sound effects as sample buffers, in two ways. Noises and sweeps fill a
 * buffer of fixed length in a loop, often with ring adding partials on top; melodies start from an
 * empty buffer and place notes in it at given times. Both kinds end in finish, which sets the
 * peak, fades the ends and uses loudest_rms to hold down sounds that are dense rather than peaky.
 * Noise seeds are constants or derive from a note's pitch and time.
 */
#include "art/sounds/effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/sounds/drums.h"
#include "art/sounds/patch.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

float falloff(float seconds) {
  return fmath::exp(-1.0f / (seconds * kRate));
}

// Scaled to its peak level, then down further if its loudest moment would still stand out.
Samples finish(Samples s, float level, float fade_in, float fade_out) {
  scale_to_peak(s, level);
  fade_edges(s, fade_in, fade_out);
  // Measured after the fades, on the sound as it will be heard. The correction only ever lowers
  // the level: a sound at twice the limit is halved, and its peak then ends at half of `level`.
  const float loud = loudest_rms(s);
  if (loud > kEffectLoudest)
    for (float& v : s) v *= kEffectLoudest / loud;
  return s;
}

void note(Samples& out, const Patch& patch, float midi, float at, float hold, float velocity = 1) {
  // The seed mixes pitch and start time, so a repeated note differs from its neighbour: note 72 at
  // 0.3 s gets 504 + 300 = 804.
  mix_into(out, play(patch, midi_hz(midi), hold, velocity, uint32_t(midi * 7 + at * 1000)),
           to_samples(at));
}

// A decaying sine partial added into out.
void ring(Samples& out, float at, float hz, float decay, float level) {
  Phasor p;
  const float fall = falloff(decay);
  float amp = level;
  size_t start = size_t(to_samples(at));
  // Stops once the partial is inaudible or the buffer ends. It never lengthens out, so callers
  // must size the buffer first; a start past the end adds nothing.
  for (size_t i = start; i < out.size() && amp > 1e-4f; ++i) {
    out[i] += sine(p.next(hz / kRate)) * amp;
    amp *= fall;
  }
}

Patch bright_pluck() {
  return {.square = 0.8f,
          .sine = 0.5f,
          .cutoff = 2500,
          .cutoff_env = 5000,
          .cutoff_decay = 0.08f,
          .key_track = 1.0f,
          .amp = {0.002f, 0.25f, 0.0f, 0.15f}};
}

Patch chime() {
  return {.triangle = 0.3f,
          .sine = 1.0f,
          .fm_ratio = 3.0f,
          .fm_index = 2.2f,
          .fm_decay = 0.15f,
          .amp = {0.002f, 0.7f, 0.0f, 0.5f}};
}

// The vibrato waits 0.25 s, longer than winner holds its pickups (0.06 s) or its leap (0.22 s), so
// it is mainly the held chord that wavers.
Patch brass() {
  return {.saw = 1.0f,
          .unison = 3,
          .detune_cents = 9,
          .cutoff = 900,
          .cutoff_env = 2600,
          .cutoff_decay = 0.35f,
          .key_track = 1.0f,
          .resonance = 0.1f,
          .bend = -0.5f,
          .bend_time = 0.04f,
          .vibrato_hz = 5.5f,
          .vibrato_cents = 14,
          .vibrato_delay = 0.25f,
          .amp = {0.025f, 0.2f, 0.8f, 0.22f}};
}

}  // namespace

float loudest_rms(const Samples& s) {
  if (s.empty()) return 0;
  // A sound shorter than the window is averaged over its own length, so silence that is not there
  // does not dilute it.
  const size_t n = std::min(s.size(), size_t(to_samples(kLoudnessWindow)));
  // A running sum of squares over the window, in double so it does not drift.
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += double(s[i]) * s[i];
    if (i >= n) sum -= double(s[i - n]) * s[i - n];
    // Only full windows count. With n = 3 the first candidate comes at i = 2, and i = 3 has
    // already dropped s[0].
    if (i + 1 >= n) best = std::max(best, sum);
  }
  return float(std::sqrt(std::max(0.0, best) / double(n)));
}

Samples wall_impact() {
  Samples s(size_t(to_samples(0.09f)));
  Noise noise(11);
  Svf air(5000, 0.1f);
  const float fall = falloff(0.004f);
  float amp = 1;
  for (float& v : s) {
    v = air.high(noise.next()) * amp;
    amp *= fall;
  }
  // The lowest partial rings longest, 26 ms against 12 and 5, so the click darkens as it dies.
  ring(s, 0, 3100, 0.012f, 0.7f);
  ring(s, 0, 6200, 0.005f, 0.3f);
  ring(s, 0, 1450, 0.026f, 0.45f);
  return finish(std::move(s), 0.75f, 0.0008f, 0.012f);
}

Samples edge_buzz() {
  Samples s(size_t(to_samples(0.1f)));
  Phasor a, b, c;
  Noise hiss(31);
  Svf tone(520, 0.2f);
  for (float& v : s) {
    // A low detuned hum with a breath of noise: felt more than heard under the music.
    float x = saw(a.next(110.0f / kRate), 110.0f / kRate) +
              0.6f * saw(b.next(110.7f / kRate), 110.7f / kRate) +
              0.2f * square(c.next(55.0f / kRate), 55.0f / kRate) + 0.15f * hiss.next();
    v = tone.low(x);
  }
  // Long soft edges: a wall held restarts it every few frames, and the copies must blend
  // into one steady buzz.
  return finish(std::move(s), 0.16f, 0.02f, 0.05f);
}

Samples player_death() {
  Samples s(size_t(to_samples(0.55f)));
  Phasor body, sub;
  Noise noise(23);
  Svf tone(6000, 0.3f);
  const float pitch_fall = falloff(0.16f);
  const float amp_fall = falloff(0.17f);
  float pitch = 1, amp = 1, held = 0, hold_phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    // Falls from 345 Hz toward 45, with the square an octave below.
    float hz = 45 + 300 * pitch;
    float x = saw(body.next(hz / kRate), hz / kRate) +
              0.6f * square(sub.next(hz * 0.5f / kRate), hz * 0.5f / kRate) +
              noise.next() * (0.5f + 0.5f * amp);
    // Crush: hold each value for longer and longer, in five-bit steps.
    float crush_hz = 9000 - 7000 * std::min(1.0f, t / 0.4f);
    hold_phase += crush_hz / kRate;
    if (hold_phase >= 1 || i == 0) {
      // Keeping the fraction holds the average rate at crush_hz even when a step does not fit
      // whole samples. The i == 0 case above takes a value at once, so the sound does not open on
      // silence.
      hold_phase -= std::floor(hold_phase);
      // Rounds to sixteenths: 0.4 becomes 6/16 = 0.375. The decay is applied after this, since a
      // faded signal below 1/32 would round to nothing.
      held = std::round(soft_clip(2.5f * x) * 16) / 16;
    }
    tone.set(500 + 6000 * pitch, 0.3f);
    s[i] = tone.low(held) * amp;
    pitch *= pitch_fall;
    amp *= amp_fall;
  }
  return finish(std::move(s), kEffectPeak, 0.002f, 0.04f);
}

Samples object_blast() {
  Samples s(size_t(to_samples(0.6f)));
  Noise noise(31);
  Svf crack(2600, 0.1f);
  const float crack_fall = falloff(0.025f);
  float amp = 0.7f;
  for (float& v : s) {
    v = crack.high(noise.next()) * amp;
    amp *= crack_fall;
  }
  ring(s, 0, 90, 0.05f, 0.35f);
  // Shards: bright, slightly inharmonic pings crowding the first moments.
  for (int k = 0; k < 36; ++k) {
    float u = noise.uniform();
    // Squaring u crowds the shards toward the start: u = 0.5 gives 0.04 s, not 0.08. The latest
    // possible start, 0.16 s, still leaves the level factor below at 0.2, above zero.
    float at = 0.16f * u * u;
    float hz = 2200 + 6800 * noise.uniform();
    // The shards draw from the same generator as the crack, so changing the number or order of
    // draws changes every shard after it.
    float decay = 0.03f + 0.12f * noise.uniform();
    float level = (0.3f + 0.7f * noise.uniform()) * (1 - at / 0.2f) * 0.35f;
    ring(s, at, hz, decay, level);
    ring(s, at, hz * 2.76f, decay * 0.5f, level * 0.4f);
  }
  return finish(std::move(s), kEffectPeak, 0.0008f, 0.05f);
}

Samples object_closed() {
  Samples s(size_t(to_samples(0.45f)));
  Phasor thud;
  Noise noise(41);
  OnePole body(500), rattle_low(3000);
  Svf rattle(1200, 0.3f);
  const float pitch_fall = falloff(0.04f), amp_fall = falloff(0.1f), noise_fall = falloff(0.05f);
  const float rattle_fall = falloff(0.02f);
  const size_t rattle_at = size_t(to_samples(0.045f));
  float pitch = 1, amp = 1, hiss = 0.8f, rattle_amp = 0.45f;
  for (size_t i = 0; i < s.size(); ++i) {
    float hz = 48 + 40 * pitch;
    float n = noise.next();
    float x = sine(thud.next(hz / kRate)) * amp + body.low(n) * hiss * 2.5f;
    // The rattle joins 45 ms after the thud, and its level starts to fall only then. It reuses
    // this sample's noise value instead of drawing another.
    if (i >= rattle_at) {
      x += rattle.band(rattle_low.low(n)) * rattle_amp;
      rattle_amp *= rattle_fall;
    }
    s[i] = soft_clip(1.3f * x);
    pitch *= pitch_fall;
    amp *= amp_fall;
    hiss *= noise_fall;
  }
  // The latch: a few metal partials that ring a little after the thud.
  constexpr std::array<std::array<float, 2>, 4> kClank = {
      {{312, 0.18f}, {587, 0.12f}, {871, 0.09f}, {1244, 0.06f}}};
  // Added after the loop, so the partials bypass the soft clipping. The longest still sounds when
  // the buffer ends, and the closing fade brings it to zero.
  for (const auto& [hz, decay] : kClank) ring(s, 0.002f, hz, decay, 0.16f);
  return finish(std::move(s), kEffectPeak, 0.001f, 0.06f);
}

Samples powerup() {
  Samples s(size_t(to_samples(0.55f)));
  Phasor a, b, trem;
  Svf tone;
  const float rise = 0.45f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    // Climbs three octaves in 0.45 s, then holds: 220 Hz at the start, 440 at 0.15 s, 1760 from
    // 0.45 s on.
    float hz = 220 * fmath::exp2(3 * std::min(1.0f, t / rise));
    // The cutoff stays two octaves above the pitch and is refreshed every 16 samples. The first
    // pass sets it before any sample is filtered.
    if (i % 16 == 0) tone.set(hz * 4, 0.2f);
    float x = square(a.next(hz / kRate), hz / kRate, 0.25f) +
              0.4f * saw(b.next(hz * 1.5f / kRate), hz * 1.5f / kRate);
    float wobble = 0.75f + 0.25f * sine(trem.next(18 / kRate));
    s[i] = tone.low(x) * wobble;
  }
  // A short echo gives the sweep a shimmer.
  const size_t delay = size_t(to_samples(0.07f));
  // Running forward reads samples that already carry echo, so the repeats feed back: 0.35 after
  // 0.07 s, about 0.12 after 0.14 s.
  for (size_t i = delay; i < s.size(); ++i) s[i] += 0.35f * s[i - delay];
  return finish(std::move(s), 0.7f, 0.01f, 0.08f);
}

Samples level_up() {
  Samples s;
  const Patch pluck = bright_pluck();
  constexpr std::array<float, 4> kRun = {72, 76, 79, 84};
  for (size_t k = 0; k < kRun.size(); ++k) note(s, pluck, kRun[k], 0.07f * float(k), 0.06f);
  // The run's top note strikes again one step after its last, now held, with a third above and a
  // soft chime an octave up.
  note(s, pluck, 84, 0.28f, 0.3f);
  note(s, pluck, 88, 0.28f, 0.3f, 0.8f);
  note(s, chime(), 96, 0.28f, 0.1f, 0.4f);
  return finish(std::move(s), 0.75f, 0.001f, 0.05f);
}

// Only 1 selects the bell; every other value plays the arpeggio.
Samples stage_jingle(int which) {
  Samples s;
  if (which == 1) {
    // Ding-dong, up a fifth.
    const Patch bell = chime();
    note(s, bell, 76, 0, 0.12f);
    note(s, bell, 83, 0.16f, 0.35f);
    note(s, bell, 71, 0.16f, 0.35f, 0.5f);
  } else {
    // A quick major arpeggio in pulses, with an echo.
    Patch pulse = bright_pluck();
    pulse.pulse_width = 0.25f;
    constexpr std::array<float, 4> kRun = {81, 85, 88, 93};
    for (size_t k = 0; k < kRun.size(); ++k) note(s, pulse, kRun[k], 0.085f * float(k), 0.07f);
    note(s, chime(), 93, 0.255f, 0.2f, 0.5f);
    s.resize(s.size() + size_t(to_samples(0.12f)), 0.0f);
    const size_t delay = size_t(to_samples(0.12f));
    // Running backward reads samples not yet changed, so there is a single echo, unlike the
    // feedback in powerup. The buffer was lengthened by the same delay to hold the last repeat.
    for (size_t i = s.size(); i-- > delay;) s[i] += 0.3f * s[i - delay];
  }
  // Jingles stay short: the quiet end of the ring is cut with a long fade.
  s.resize(std::min(s.size(), size_t(to_samples(0.9f))));
  // Runs after the cut, so the fade lands on the new end.
  return finish(std::move(s), 0.7f, 0.001f, 0.12f);
}

Samples winner() {
  Samples s;
  const Patch horn = brass();
  // Three pickups, a leap, then the full chord.
  for (int k = 0; k < 3; ++k) note(s, horn, 67, 0.1f * float(k), 0.06f, 0.85f);
  note(s, horn, 72, 0.3f, 0.22f);
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) note(s, horn, n, 0.58f, 0.62f, 0.8f);
  Kit kit{.kick_hz = 60, .kick_decay = 0.25f, .open_decay = 0.4f};
  // The kicks land with the leap at 0.3 s and the chord at 0.58 s.
  mix_into(s, kick(kit), to_samples(0.3f), 0.35f);
  mix_into(s, kick(kit), to_samples(0.58f), 0.45f);
  mix_into(s, hat(kit, true), to_samples(0.58f), 0.18f);
  // The open hat lasts 4 * 0.4 = 1.6 s from 0.58 s, well past the chord; the cut keeps it from
  // setting the length.
  s.resize(std::min(s.size(), size_t(to_samples(1.5f))));
  return finish(std::move(s), kEffectPeak, 0.002f, 0.15f);
}

Samples button_tick() {
  Samples s(size_t(to_samples(0.05f)));
  ring(s, 0, 1700, 0.006f, 0.7f);
  ring(s, 0, 850, 0.012f, 0.5f);
  return finish(std::move(s), 0.45f, 0.001f, 0.01f);
}

Samples coin_ping(int which) {
  // Two quick tones a fourth apart, the classic coin.
  constexpr std::array<std::array<float, 2>, 3> kNotes = {{{83, 88}, {86, 91}, {90, 95}}};
  // Out-of-range values take the nearest pair, so the index stays within the table.
  const auto& [first, second] = kNotes[size_t(std::clamp(which, 0, 2))];
  Patch coin{.square = 0.6f,
             .sine = 0.6f,
             .cutoff = 5000,
             .key_track = 1.0f,
             .amp = {0.001f, 0.3f, 0.0f, 0.08f}};
  Patch blip = coin;
  // The first tone is held 0.05 s and released in 0.006 s, which ends it at 0.056 s, just as the
  // second starts.
  blip.amp.release = 0.006f;
  Samples s;
  note(s, blip, first, 0, 0.05f, 0.8f);
  note(s, coin, second, 0.056f, 0.22f);
  return finish(std::move(s), 0.7f, 0.001f, 0.03f);
}

}  // namespace pel::art
