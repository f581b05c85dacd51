// A synth voice described by numbers: oscillators into a swept low-pass into an amp envelope.
// Basses, plucks, leads, pads and bells are all patches with different settings.
#pragma once

#include <cstdint>

#include "art/sounds/synth.h"

namespace pel::art {

struct Patch {
  // Oscillator levels.
  float saw = 0;
  float square = 0;
  float pulse_width = 0.5f;
  float triangle = 0;
  float sine = 0;
  float sub = 0;    // square an octave below
  float noise = 0;  // breath or grit
  // Unison: copies of the saw and square spread over +-detune cents, with free phases.
  int unison = 1;
  float detune_cents = 0;
  // FM on the sine: a modulator at ratio x pitch whose depth fades over fm_decay seconds.
  float fm_ratio = 0;
  float fm_index = 0;  // peak deviation in radians: 1 mellow, 3 and up metallic
  float fm_decay = 0.3f;
  // Low-pass: base cutoff, plus cutoff_env Hz at note start falling away over cutoff_decay.
  // Left at 18000 with no envelope or key tracking, the filter is skipped.
  float cutoff = 18000;
  float cutoff_env = 0;
  float cutoff_decay = 0.1f;
  float key_track = 0;  // cutoff gains this many times the note frequency
  float resonance = 0;
  // Pitch: starts `bend` semitones off and slides home over bend_time; vibrato fades in.
  float bend = 0;
  float bend_time = 0.03f;
  float vibrato_hz = 0;
  float vibrato_cents = 0;
  float vibrato_delay = 0.2f;
  float drive = 0;  // saturation after the filter, 0 clean
  Adsr amp;
};

// Renders one note held for `hold` seconds, with its release tail. Velocity 0..1 scales level
// and filter envelope; the seed picks the unison phases and noise, so renders repeat exactly.
Samples play(const Patch& patch, float hz, float hold, float velocity = 1, uint32_t seed = 1);

}  // namespace pel::art
