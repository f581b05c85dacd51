#include "art/sounds/sequencer.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel::art {

Loop::Loop(float bpm, int bars, float swing)
    : bars_(std::max(1, bars)),
      step_seconds_(60.0f / bpm / 4.0f),
      swing_(std::clamp(swing, 0.0f, 0.5f)),
      samples_(size_t(to_samples(step_seconds_ * float(bars_ * kStepsPerBar))), 0.0f) {}

int Loop::step_sample(int step) const {
  int n = steps();
  int s = ((step % n) + n) % n;
  float seconds = step_seconds_ * (float(s) + (s % 2 == 1 ? swing_ : 0.0f));
  return to_samples(seconds) % length();
}

void Loop::add(int at, const Samples& sound, float gain) {
  const size_t n = samples_.size();
  if (n == 0) return;
  size_t pos = size_t(((at % int(n)) + int(n)) % int(n));
  const float* src = sound.data();
  size_t left = sound.size();
  // Straight runs up to the end, then again from the start.
  while (left > 0) {
    size_t run = std::min(left, n - pos);
    add_scaled(samples_.data() + pos, src, run, gain);
    src += run;
    left -= run;
    pos = 0;
  }
}

std::vector<Hit> read_pattern(std::string_view pattern, int steps) {
  std::vector<Hit> hits;
  if (pattern.empty()) return hits;
  for (int s = 0; s < steps; ++s) {
    char c = pattern[size_t(s) % pattern.size()];
    if (c == '.') continue;
    if (c == '-') {
      // A hold only lengthens a note that is still sounding.
      if (!hits.empty() && hits.back().step + hits.back().length == s) ++hits.back().length;
      continue;
    }
    hits.push_back({s, 1, c});
  }
  return hits;
}

void loop_echo(Samples& loop, int delay, float feedback, float wet, float damping_hz) {
  if (delay <= 0 || loop.empty()) return;
  feedback = std::clamp(feedback, 0.0f, 0.95f);
  Samples line(size_t(delay), 0.0f);
  OnePole damp(damping_hz);
  size_t pos = 0;
  auto step = [&](float x) {
    float echo = line[pos];
    line[pos] = x + feedback * damp.low(echo);
    if (++pos == line.size()) pos = 0;
    return echo;
  };
  // Run the end of the loop first, long enough for older echoes to fade below -80 dB, so
  // the echoes that cross the end are already in the line when the real pass starts.
  const int repeats = feedback > 0 ? int(std::ceil(fmath::log(1e-4f) / fmath::log(feedback))) : 1;
  const size_t warm = std::min(loop.size(), size_t(delay) * size_t(repeats + 1));
  for (size_t i = loop.size() - warm; i < loop.size(); ++i) step(loop[i]);
  for (float& x : loop) x += wet * step(x);
}

void loop_high_pass(Samples& loop, float cutoff_hz) {
  OnePole rumble(cutoff_hz);
  // Settle the filter on the loop's last few time constants first.
  const size_t warm = std::min(loop.size(), size_t(to_samples(10 / (2 * kPi * cutoff_hz))));
  for (size_t i = loop.size() - warm; i < loop.size(); ++i) rumble.low(loop[i]);
  for (float& x : loop) x = rumble.high(x);
}

void loop_pump(Samples& loop, const std::vector<int>& beats, float depth, float recover) {
  if (depth <= 0 || loop.empty()) return;
  const int n = int(loop.size());
  const int dip = std::max(1, to_samples(0.004f));  // short, so the dip itself does not click
  const int len = std::min(n - dip, std::max(dip + 1, to_samples(recover)));
  Samples shape(size_t(dip + len));
  for (int k = 0; k < dip + len; ++k) {
    if (k < dip) {
      shape[size_t(k)] = 1 - depth * float(k) / float(dip);
    } else {
      float t = 1 - float(k - dip) / float(len);
      shape[size_t(k)] = 1 - depth * t * t;
    }
  }
  Samples gain(loop.size(), 1.0f);
  for (int beat : beats) {
    int i = ((beat - dip) % n + n) % n;
    for (float g : shape) {
      gain[size_t(i)] = std::min(gain[size_t(i)], g);
      if (++i == n) i = 0;
    }
  }
  for (size_t i = 0; i < loop.size(); ++i) loop[i] *= gain[i];
}

void settle_seam(Samples& loop, Samples* other) {
  const int n = int(loop.size());
  const int window = std::min(n / 4, to_samples(0.012f));
  if (n < 4 || (other && int(other->size()) != n)) return;
  auto at = [&](const Samples& s, int i) { return std::fabs(s[size_t((i % n + n) % n)]); };
  int best = 0;
  float best_level = 2;
  for (int i = -window; i <= window; ++i) {
    float level = std::max(at(loop, i - 1), at(loop, i));
    if (other) level = std::max({level, at(*other, i - 1), at(*other, i)});
    if (level < best_level) {
      best_level = level;
      best = i;
    }
  }
  // A dip of a millisecond on each side of the seam, so both ends land on zero.
  const int soften = std::min(n / 4, to_samples(0.001f));
  for (Samples* s : {&loop, other}) {
    if (!s) continue;
    std::rotate(s->begin(), s->begin() + ((best % n + n) % n), s->end());
    for (int i = 0; i < soften; ++i) {
      float w = 0.5f - 0.5f * fmath::cos(kPi * float(i) / float(soften));
      (*s)[size_t(i)] *= w;
      (*s)[size_t(n - 1 - i)] *= w;
    }
  }
}

}  // namespace pel::art
