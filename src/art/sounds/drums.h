// Electronic drum hits made from sine sweeps, noise and metallic square clusters.
#pragma once

#include <cstdint>

#include "art/sounds/synth.h"

namespace pel::art {

// Tuning of one kit: each music loop tunes its own.
struct Kit {
  float kick_hz = 48;       // where the kick's pitch settles
  float kick_punch = 3.5f;  // its start pitch, as a multiple of kick_hz
  float kick_decay = 0.3f;  // seconds until it has died away
  float kick_click = 0.3f;  // level of the beater click
  float snare_hz = 185;
  float snare_tone = 0.45f;  // body against noise, 0..1
  float snare_decay = 0.16f;
  float clap_hz = 1300;
  float hat_hz = 7500;  // high-pass of the hats
  float hat_decay = 0.045f;
  float open_decay = 0.28f;
  uint32_t seed = 7;
};

// One hit each, peaking near 1, starting and ending at zero.
Samples kick(const Kit& kit);
Samples snare(const Kit& kit);
Samples clap(const Kit& kit);
Samples hat(const Kit& kit, bool open);

}  // namespace pel::art
