// A step sequencer for seamless music loops: bars of sixteen steps at a tempo. Everything
// placed in a loop wraps around its end, so tails that cross it sound at its start.
#pragma once

#include <string_view>
#include <vector>

#include "art/sounds/synth.h"

namespace pel::art {

constexpr int kStepsPerBar = 16;

class Loop {
 public:
  // swing 0..0.5 pushes every second sixteenth late by that fraction of a step.
  Loop(float bpm, int bars, float swing = 0);

  int bars() const { return bars_; }
  int steps() const { return bars_ * kStepsPerBar; }
  int length() const { return int(samples_.size()); }
  float step_seconds() const { return step_seconds_; }
  // First sample of a step; steps outside the loop wrap.
  int step_sample(int step) const;
  // Adds sound * gain from sample `at` on, folding whatever runs past the end into the start.
  void add(int at, const Samples& sound, float gain = 1);

  Samples& samples() { return samples_; }
  const Samples& samples() const { return samples_; }

 private:
  int bars_;
  float step_seconds_;
  float swing_;
  Samples samples_;
};

// One note of a step pattern: `symbol` starts at `step` and lasts `length` steps.
struct Hit {
  int step;
  int length;
  char symbol;
};

// Reads a pattern of one character per step, repeated to fill `steps`: '.' rests, '-' holds
// the note before it, any other character starts a note.
std::vector<Hit> read_pattern(std::string_view pattern, int steps);

// Feedback echo running around the loop, so echoes of its end fall on its start. Damping is
// the low-pass in the feedback path: each repeat gets darker.
void loop_echo(Samples& loop, int delay, float feedback, float wet, float damping_hz);

// Removes DC and rumble below cutoff_hz, running around the loop like loop_echo.
void loop_high_pass(Samples& loop, float cutoff_hz);

// Sidechain pump: the level dips by `depth` at each beat and swells back over `recover` s.
void loop_pump(Samples& loop, const std::vector<int>& beats, float depth, float recover);

// Turns the loop so it begins at the quietest sample near its downbeat and softens the few
// samples around the seam, so its first and last samples sit at zero. Stays periodic. A
// stereo loop passes its other channel too: both turn together, quiet in both at the seam.
void settle_seam(Samples& loop, Samples* other = nullptr);

}  // namespace pel::art
