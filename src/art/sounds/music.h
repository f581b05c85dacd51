// A music loop written as data (key, tempo, chords, step patterns, patches) and its renderer.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "art/sounds/drums.h"
#include "art/sounds/patch.h"
#include "art/sounds/synth.h"

namespace pel::art {

// Music peaks at this level, leaving the mixer headroom for effects on top.
constexpr float kMusicPeak = 0.5f;

using Scale = std::array<int, 7>;  // semitones of the seven degrees above the tonic
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale kLydian = {0, 2, 4, 6, 7, 9, 11};

// How a part reads the symbols of its pattern.
enum class Voicing {
  // Tones of the bar's chord: '0' root, '1' third, '2' fifth, '3' octave, '4' tenth,
  // '5' twelfth, '6' two octaves, '7' the seventh, 'v' the fifth below.
  kChordTones,
  // Degrees of the scale from the tonic: '0'..'9' then 'a'..'e' for 10..14.
  kMelody,
  // The bar's whole triad; the symbol '7' adds its seventh.
  kChord,
};

// One instrument line. A part with level 0 is silent.
struct Part {
  Patch patch;
  std::string_view pattern;
  Voicing voicing = Voicing::kChordTones;
  int octave = 0;  // semitones above the track's tonic
  float level = 0;
  float gate = 0.8f;   // share of each written note the key is held
  int from_bar = 0;    // the part rests before this bar
  int echo_steps = 0;  // echo delay in sixteenths, 0 for none
  float echo_feedback = 0.35f;
  float echo_wet = 0.3f;
  float pump = 0;  // how deep the kick ducks this part, 0..1
};

// Drum lines, one character per sixteenth: 'X' accent, 'x' normal, 'o' ghost, '.' rest.
struct Drums {
  std::string_view kick, snare, clap, hat, open_hat;
  // Replaces the snare line in the last bar: 'S'/'s' snare, 'C'/'c' clap, 'K'/'k' kick.
  std::string_view fill;
  float kick_level = 1.0f, snare_level = 0.6f, clap_level = 0.5f, hat_level = 0.22f,
        open_level = 0.18f;
};

struct Track {
  std::string_view name;
  float bpm = 128;
  int bars = 8;
  float swing = 0;
  int tonic = 33;  // MIDI note of the key's tonic; parts add their octave to it
  Scale scale = kMinor;
  std::vector<int> chords;  // scale degree of each bar's chord root, repeating; may be negative
  Kit kit;
  Drums drums;
  Part bass, arp, lead, pad;
  // Width of the arpeggio, the lead and the pad: the share of a late copy of each that one ear
  // gains and the other loses (0: the lead and the pad only reach the right ear a moment late).
  // The bass and the drums stay where they are, the kick and the bass in the middle.
  float side = 1.2f;
};

// A loop's two channels, as long as each other.
struct StereoLoop {
  Samples left, right;
};

// How the parts of a loop are rendered: side by side (sooner), or one after another (holding
// one part's working buffers at a time). The samples are the same to the bit either way.
enum class PartOrder { kSideBySide, kOneByOne };

// Renders the track as one seamless stereo loop peaking at kMusicPeak: the kick, the bass and
// the snare in the middle, the other parts placed a little to either side.
StereoLoop render(const Track& track, PartOrder order = PartOrder::kSideBySide);

}  // namespace pel::art
