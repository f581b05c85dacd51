/*
 * Holds the game's ten music loops as plain data: tempo, key, chords, drum patterns and the
 * instruments that play them. Nothing is rendered here. Each patch function returns a fresh Patch,
 * which a track copies into its bass, arp, lead or pad, and music_tracks() hands out the finished
 * list. The sound bank gets one entry per track under its name, and MusicMaker later finds the
 * track to render by comparing that name, so names must stay unique. Patterns are written in whole
 * bars of sixteen steps, and melodies in four bars.
 */
#include "art/sounds/tracks.h"

namespace pel::art {

namespace {

// Patches shared by several tracks; tracks copy and adjust them.

Patch disco_bass() {
  // Members are named in the order Patch declares them, as C++20 demands, and those left out keep
  // the defaults declared there. The four numbers of amp are attack, decay, sustain and release,
  // in Adsr's order.
  return {.saw = 0.8f,
          .sub = 0.6f,
          .cutoff = 160,
          .cutoff_env = 1700,
          .cutoff_decay = 0.08f,
          .key_track = 1.0f,
          .resonance = 0.3f,
          .drive = 0.3f,
          .amp = {0.003f, 0.12f, 0.55f, 0.04f}};
}

// The high sustain keeps fast repeated notes even. At 134 bpm a sixteenth lasts 0.112 s, which is
// still inside the 0.2 s decay, yet the level has only fallen to about 0.83 on its way to 0.8.
Patch reese_bass() {
  return {.saw = 1.0f,
          .sub = 0.5f,
          .unison = 3,
          .detune_cents = 14,
          .cutoff = 260,
          .cutoff_env = 900,
          .cutoff_decay = 0.18f,
          .key_track = 1.5f,
          .resonance = 0.2f,
          .drive = 0.4f,
          .amp = {0.004f, 0.2f, 0.8f, 0.05f}};
}

Patch acid_bass() {
  return {.saw = 1.0f,
          .sub = 0.4f,
          .cutoff = 220,
          .cutoff_env = 2600,
          .cutoff_decay = 0.13f,
          .key_track = 0.5f,
          .resonance = 0.82f,
          .drive = 0.6f,
          .amp = {0.002f, 0.2f, 0.7f, 0.04f}};
}

// With a width of 0.3, square() swings between 1.4 and -0.6 instead of 1 and -1. The high part
// lasts 0.3 of the cycle and the low part 0.7, so both weigh 0.42 and the wave stays centred on
// zero.
Patch square_bass() {
  return {.square = 1.0f,
          .pulse_width = 0.3f,
          .sub = 0.4f,
          .cutoff = 300,
          .cutoff_env = 2200,
          .cutoff_decay = 0.07f,
          .key_track = 1.0f,
          .resonance = 0.35f,
          .drive = 0.2f,
          .amp = {0.002f, 0.15f, 0.5f, 0.04f}};
}

// Triangle and sine have no jumps, so this bass is mellow before any filtering. Its 20 ms attack
// is several times slower than that of the other basses, and the 0.25 s release rings for about
// two sixteenths at 122 bpm.
Patch soft_bass() {
  return {.triangle = 0.6f,
          .sine = 0.8f,
          .cutoff = 900,
          .drive = 0.2f,
          .amp = {0.02f, 0.4f, 0.8f, 0.25f}};
}

// Sustain is 0, so a held note dies away by itself 0.22 s after its attack. Faster notes are cut
// earlier: a key held for one whole sixteenth at 128 bpm, 0.117 s, lets go at a level of about
// 0.16, and the release carries on from there.
Patch saw_pluck() {
  return {.saw = 1.0f,
          .unison = 2,
          .detune_cents = 8,
          .cutoff = 500,
          .cutoff_env = 5200,
          .cutoff_decay = 0.1f,
          .key_track = 1.0f,
          .resonance = 0.25f,
          .amp = {0.002f, 0.22f, 0.0f, 0.12f}};
}

// At a width of 0.5 the wave spends equal time high and low, so square() adds no offset and the
// tone has odd harmonics only. Sustain 0 makes it a pluck that ends even under a held key.
Patch square_pluck() {
  return {.square = 1.0f,
          .pulse_width = 0.5f,
          .cutoff = 800,
          .cutoff_env = 4200,
          .cutoff_decay = 0.08f,
          .key_track = 1.0f,
          .amp = {0.002f, 0.16f, 0.0f, 0.08f}};
}

// The narrow pulse runs from 1.75 down to -0.25, since square() shifts it to average zero. Its
// peak is therefore higher than that of a half-width square at the same setting, which matters
// when the level is changed.
Patch chip_pulse() {
  return {.square = 1.0f,
          .pulse_width = 0.125f,
          .cutoff = 6000,
          .key_track = 1.0f,
          .amp = {0.002f, 0.09f, 0.35f, 0.04f}};
}

// Taken as modulator to carrier, a ratio of 3.5 puts side tones at 2.5, 4.5, 6 and 8 times the
// note. Those that are not whole multiples give the metallic strike, so rounding the ratio would
// lose the bell.
Patch bell() {
  return {.sine = 1.0f,
          .fm_ratio = 3.5f,
          .fm_index = 2.6f,
          .fm_decay = 0.18f,
          .amp = {0.002f, 0.7f, 0.0f, 0.5f}};
}

// Here the whole ratio of 2 puts the side tones on odd harmonics, 3 and 5 times the note, which
// sounds clearer than bell(). The 0.9 s release runs far past a sixteenth, so notes of an arpeggio
// overlap into a wash.
Patch glass_bell() {
  return {.sine = 1.0f,
          .fm_ratio = 2.0f,
          .fm_index = 1.6f,
          .fm_decay = 0.5f,
          .amp = {0.003f, 1.2f, 0.0f, 0.9f}};
}

Patch saw_lead() {
  return {.saw = 1.0f,
          .unison = 3,
          .detune_cents = 11,
          .cutoff = 1800,
          .cutoff_env = 2400,
          .cutoff_decay = 0.25f,
          .key_track = 1.2f,
          .resonance = 0.15f,
          .bend = -0.6f,
          .bend_time = 0.025f,
          .vibrato_hz = 5.5f,
          .vibrato_cents = 16,
          .vibrato_delay = 0.18f,
          .amp = {0.008f, 0.3f, 0.75f, 0.16f}};
}

// A half-width square with a sustain of 0.7, so unlike square_pluck() it keeps sounding for as
// long as the key is held. The short 0.1 s release keeps quick melody steps apart.
Patch square_lead() {
  return {.square = 1.0f,
          .pulse_width = 0.5f,
          .cutoff = 2600,
          .cutoff_env = 1500,
          .cutoff_decay = 0.2f,
          .key_track = 1.0f,
          .vibrato_hz = 6.0f,
          .vibrato_cents = 20,
          .vibrato_delay = 0.15f,
          .amp = {0.004f, 0.2f, 0.7f, 0.1f}};
}

// Made for slow lines: the 0.05 s attack blurs the start, and the 0.5 s release lasts about a
// quarter note at 122 bpm, so a note still sounds under the one that follows.
Patch soft_lead() {
  return {.triangle = 0.7f,
          .sine = 0.6f,
          .cutoff = 3000,
          .bend = -0.4f,
          .bend_time = 0.06f,
          .vibrato_hz = 4.8f,
          .vibrato_cents = 22,
          .vibrato_delay = 0.3f,
          .amp = {0.05f, 0.5f, 0.8f, 0.5f}};
}

// The attack of 0.18 s is longer than a sixteenth at any of the tempos used here, so a one-step
// note would be released before reaching full level. Give this patch long notes, such as the
// bar-long chords in the tracks below.
Patch warm_pad() {
  return {.saw = 1.0f,
          .unison = 3,
          .detune_cents = 16,
          .cutoff = 1100,
          .key_track = 0.5f,
          .amp = {0.18f, 0.6f, 0.8f, 0.45f}};
}

// With no sustain the stab is silent 0.142 s after it starts, however long the key is held. At 124
// bpm stabs three steps apart are 0.363 s from each other, so there is a clear gap between them.
Patch chord_stab() {
  return {.saw = 0.7f,
          .square = 0.4f,
          .unison = 2,
          .detune_cents = 10,
          .cutoff = 700,
          .cutoff_env = 3800,
          .cutoff_decay = 0.07f,
          .key_track = 0.8f,
          .resonance = 0.2f,
          .amp = {0.002f, 0.14f, 0.0f, 0.08f}};
}

// Takes the patch by value, so the caller's copy alone changes. The envelope is replaced as a
// whole: a value left out of the braces falls back to Adsr's default, not to the one the patch
// had.
Patch with_amp(Patch p, Adsr amp) {
  p.amp = amp;
  return p;
}

// Chord-tone and melody patterns are one character per sixteenth (see Voicing in music.h).

Track menu() {
  // The name must match kHomeLoop in sounds.cpp, or the bank would no longer be told to keep this
  // loop once made. Chords are scale degrees counted from the tonic at 0, with negative ones below
  // it, so these are F, D minor, B-flat and C. The kick on steps 0 and 10 and the single clap on
  // step 8 give the half-time feel. A bar lasts 1.97 s, which leaves room for the pad's 0.6 s
  // attack, and its 0.9 s release overlaps the next chord.
  return {
      .name = "menu",
      .bpm = 122,
      .tonic = 29,  // F major, dreamy sevenths, half-time drums
      .scale = kMajor,
      .chords = {0, -2, -4, -3},
      .kit = {.kick_hz = 46,
              .kick_punch = 2.5f,
              .kick_decay = 0.35f,
              .kick_click = 0.1f,
              .snare_decay = 0.2f,
              .clap_hz = 1100,
              .hat_hz = 8500,
              .hat_decay = 0.035f},
      .drums = {.kick = "X.........x.....",
                .clap = "........x.......",
                .hat = "..o...o...o...oo",
                .kick_level = 0.8f,
                .clap_level = 0.35f,
                .hat_level = 0.15f},
      .bass = {.patch = soft_bass(),
               .pattern = "0-------0-----v-",
               .octave = 12,
               .level = 0.3f,
               .gate = 0.95f},
      .arp = {.patch = glass_bell(),
              .pattern = "0.2.4.3.1.2.4.2.",
              .octave = 36,
              .level = 0.32f,
              .gate = 0.5f,
              .echo_steps = 3,
              .echo_feedback = 0.5f,
              .echo_wet = 0.45f},
      .lead = {.patch = soft_lead(),
               .pattern = "9-------b-------"
                          "c-------9-------"
                          "a-------7-------"
                          "8-------6---4---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.25f,
               .gate = 0.9f,
               .from_bar = 4,
               .echo_steps = 6,
               .echo_feedback = 0.4f,
               .echo_wet = 0.35f},
      .pad = {.patch = with_amp(warm_pad(), {0.6f, 1.0f, 0.8f, 0.9f}),
              .pattern = "7---------------",
              .voicing = Voicing::kChord,
              .octave = 36,
              .level = 0.6f,
              .gate = 0.95f,
              .pump = 0.15f},
      .side = 0,  // wide already: its loud pad reaches the two ears apart
  };
}

// In a three-note chord, tone 3 is the root again an octave up, so the bass alternating 0 and 3
// makes the disco jump. Read as scale degrees from A, the lead's four bars open on E, F, C and B,
// and each is a tone of that bar's chord. Changing a chord therefore means checking the melody bar
// over it.
Track gameplay() {
  return {
      .name = "gameplay",
      .bpm = 128,
      .tonic = 33,  // A minor: Am F C G, disco octave bass
      .scale = kMinor,
      .chords = {0, -2, 2, -1},
      .drums = {.kick = "X...X...X...X...",
                .clap = "....X.......X...",
                .hat = "o.X.o.X.o.X.o.Xo",
                .fill = "........s.s.SsSS"},
      .bass = {.patch = disco_bass(),
               .pattern = "0.3.0.3.0.3.0.3.",
               .octave = 12,
               .level = 0.6f,
               .gate = 0.6f,
               .pump = 0.3f},
      .arp = {.patch = saw_pluck(),
              .pattern = "0124012401240124",
              .octave = 24,
              .level = 0.3f,
              .gate = 0.5f,
              .echo_steps = 3,
              .pump = 0.4f},
      .lead = {.patch = saw_lead(),
               .pattern = "4---7---6-4-2---"
                          "5---4-2-0---2-4-"
                          "2---4---6-7-9---"
                          "8-----6-5-4-3-1-",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.3f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.3f,
               .echo_wet = 0.25f},
      .pad = {.patch = warm_pad(),
              .pattern = "0---------------",
              .voicing = Voicing::kChord,
              .octave = 24,
              .level = 0.22f,
              .gate = 0.95f,
              .pump = 0.6f},
  };
}

// The chords are E minor, A minor, C and D. The kick falls on steps 0, 6, 10 and 13, so only the
// first lands on a beat, while the snare on 4 and 12 holds the pulse. The bass gallops by leaving
// out the step after each beat. No pad is set, so the reese and the echoed arp fill the middle.
Track gameplay1() {
  return {
      .name = "gameplay1",
      .bpm = 132,
      .tonic = 28,  // E minor electro: broken kick, galloping reese
      .scale = kMinor,
      .chords = {0, 3, -2, -1},
      .kit = {.kick_hz = 52,
              .kick_punch = 4.0f,
              .kick_decay = 0.25f,
              .kick_click = 0.45f,
              .snare_hz = 200,
              .snare_tone = 0.35f,
              .snare_decay = 0.14f},
      .drums = {.kick = "X.....X...X..x..",
                .snare = "....X.......X...",
                .hat = "xoxoxoxoxoxoxoxo",
                .open_hat = "..............x.",
                .fill = "..........S.SsSS",
                .snare_level = 0.7f},
      .bass = {.patch = reese_bass(),
               .pattern = "0.000.000.000.3.",
               .octave = 12,
               .level = 0.55f,
               .gate = 0.7f,
               .pump = 0.35f},
      .arp = {.patch = square_pluck(),
              .pattern = "3.2.0.2.4.2.0.2.",
              .octave = 36,
              .level = 0.3f,
              .gate = 0.6f,
              .echo_steps = 3,
              .echo_feedback = 0.4f},
      .lead = {.patch = square_lead(),
               .pattern = "7---b---9---7-8-"
                          "a---9-7-5---7---"
                          "9---7---5---4---"
                          "6---8---a---8-6-",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.26f,
               .from_bar = 4,
               .echo_steps = 2,
               .echo_feedback = 0.25f,
               .echo_wet = 0.2f},
  };
}

// Harmonic minor raises the seventh degree to C sharp, which turns the last chord, on degree 4,
// into A major and pulls back to D minor; plain minor would lose that. The bass notes are 3, 3, 3,
// 3, 2 and 2 steps long: the closing pair makes the total 16, so the figure starts again on the
// bar line. The arp falls through 4, 3, 2, 0 once per beat.
Track gameplay2() {
  return {
      .name = "gameplay2",
      .bpm = 140,
      .tonic = 26,  // D harmonic minor, acid dotted bass, falling bells
      .scale = kHarmonicMinor,
      .chords = {0, 5, 3, 4},
      .kit = {.kick_hz = 44,
              .kick_punch = 4.5f,
              .kick_decay = 0.28f,
              .kick_click = 0.35f,
              .snare_hz = 175,
              .snare_tone = 0.5f,
              .snare_decay = 0.18f,
              .hat_hz = 9000},
      .drums = {.kick = "X...X...X...X..x",
                .snare = "....X.......X...",
                .clap = "....x.......x...",
                .hat = "xxXxxxXxxxXxxxXx",
                .fill = "....S.......SsSS",
                .hat_level = 0.16f},
      .bass = {.patch = acid_bass(),
               .pattern = "0..0..0..0..0.0.",
               .octave = 12,
               .level = 0.5f,
               .gate = 0.6f,
               .pump = 0.2f},
      .arp = {.patch = bell(),
              .pattern = "4320432043204320",
              .octave = 36,
              .level = 0.22f,
              .gate = 0.4f,
              .echo_steps = 3},
      .lead = {.patch = saw_lead(),
               .pattern = "7---9---b---9-7-"
                          "5---7---9---c---"
                          "a-------9-7-5---"
                          "4---6---8---6---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.28f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.3f,
               .echo_wet = 0.22f},
      .pad = {.patch = with_amp(warm_pad(), {0.3f, 0.6f, 0.8f, 0.5f}),
              .pattern = "0---------------",
              .voicing = Voicing::kChord,
              .octave = 24,
              .level = 0.15f,
              .gate = 0.95f,
              .pump = 0.5f},
  };
}

// The raised sixth of the dorian scale makes the chord on degree 3 B major. There are eight chords
// but only four bars of lead: at one chord a bar, starting from bar 4 sets the lead over the last
// four, 2, 3, 6 and 6. Its first bar, 9 b 9 6 4 6, uses only tones of chord 2, which are 2, 4 and
// 6 plus sevens. Moving from_bar or the chords would break that fit.
Track gameplay3() {
  return {
      .name = "gameplay3",
      .bpm = 124,
      .swing = 0.14f,
      .tonic = 30,  // F# dorian funk: swung sixteenths, chord stabs, slap-like bass
      .scale = kDorian,
      .chords = {0, 3, 0, 3, 2, 3, 6, 6},
      .kit = {.kick_hz = 50,
              .kick_punch = 3.0f,
              .kick_decay = 0.22f,
              .kick_click = 0.4f,
              .snare_hz = 210,
              .snare_tone = 0.3f,
              .clap_hz = 1500,
              .hat_decay = 0.03f},
      .drums = {.kick = "X.....X.X.....x.",
                .snare = "..........o....o",
                .clap = "....X.......X...",
                .hat = "xxoxxxoxxxoxxxox",
                .fill = "........S.s.SsSs",
                .clap_level = 0.6f},
      .bass = {.patch = square_bass(),
               .pattern = "0.030..00.3.0.v.",
               .octave = 12,
               .level = 0.6f,
               .gate = 0.5f},
      .arp = {.patch = chord_stab(),
              .pattern = "..x...x...x..x..",
              .voicing = Voicing::kChord,
              .octave = 24,
              .level = 1.4f,
              .gate = 0.5f,
              .echo_steps = 3,
              .echo_feedback = 0.3f,
              .echo_wet = 0.25f},
      .lead = {.patch = saw_lead(),
               .pattern = "9-b-9---6---4-6-"
                          "a---c---a-7-5---"
                          "d---a---8---6---"
                          "8-a-8-6-4-----6-",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.26f,
               .from_bar = 4,
               .echo_steps = 2,
               .echo_feedback = 0.25f,
               .echo_wet = 0.2f},
  };
}

// The closed hat rests on steps 2, 6, 10 and 14, exactly where the open hat strikes, so edit the
// two patterns together. The chords are C minor, B-flat, A-flat and B-flat. Pump rises from 0.5 on
// the bass and arp to 0.75 on the pad, the highest value in these tracks, and goes with a kick on
// all four beats.
Track gameplay4() {
  return {
      .name = "gameplay4",
      .bpm = 136,
      .tonic = 24,  // C minor pumping: open offbeat hats, heavy sidechain, falling saw arp
      .scale = kMinor,
      .chords = {0, -1, -2, -1},
      .kit = {.kick_hz = 47, .kick_punch = 3.8f, .kick_decay = 0.3f, .open_decay = 0.2f},
      .drums = {.kick = "X...X...X...X...",
                .clap = "....X.......X...",
                .hat = "oo.ooo.ooo.ooo.o",
                .open_hat = "..X...X...X...X.",
                .fill = "ssssSSSSSSSSSSSS",
                .snare_level = 0.5f,
                .open_level = 0.2f},
      .bass = {.patch = disco_bass(),
               .pattern = "0.0.0.0.0.0.0.0.",
               .octave = 12,
               .level = 0.6f,
               .gate = 0.7f,
               .pump = 0.5f},
      .arp = {.patch = saw_pluck(),
              .pattern = "4321432143214321",
              .octave = 36,
              .level = 0.26f,
              .gate = 0.5f,
              .echo_steps = 3,
              .pump = 0.5f},
      .lead = {.patch = saw_lead(),
               .pattern = "b---9---7---9-b-"
                          "d-----a-----8---"
                          "c---9---7-9-c---"
                          "a-------8---6---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.28f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.3f,
               .echo_wet = 0.25f},
      .pad = {.patch = warm_pad(),
              .pattern = "0---------------",
              .voicing = Voicing::kChord,
              .octave = 24,
              .level = 0.3f,
              .gate = 0.95f,
              .pump = 0.75f},
      .side = 1.5f,
  };
}

// The chords are G, D, E minor and C. The arp climbs and falls through 0 1 2 4 4 2 1 0 in eight
// steps, twice a bar, so its turning points fall at the same places in both halves. The bass keeps
// square_bass() but takes a higher sustain of 0.7 and a shorter decay and release, for blunter,
// more even notes.
Track gameplay5() {
  return {
      .name = "gameplay5",
      .bpm = 122,
      .tonic = 31,  // G major chiptune: pulse arps and a square melody
      .scale = kMajor,
      .chords = {0, 4, 5, 3},
      .kit = {.kick_hz = 55,
              .kick_punch = 3.0f,
              .kick_decay = 0.2f,
              .kick_click = 0.2f,
              .snare_hz = 220,
              .snare_tone = 0.4f,
              .snare_decay = 0.12f,
              .hat_hz = 6500,
              .hat_decay = 0.03f},
      .drums = {.kick = "X...X...X...X...",
                .snare = "....X.......X...",
                .hat = "x.x.x.x.x.x.x.x.",
                .fill = "............SSSS",
                .hat_level = 0.2f},
      .bass = {.patch = with_amp(square_bass(), {0.002f, 0.1f, 0.7f, 0.03f}),
               .pattern = "0.0.2.3.0.0.2.3.",
               .octave = 12,
               .level = 0.5f,
               .gate = 0.6f},
      .arp = {.patch = chip_pulse(),
              .pattern = "0124421001244210",
              .octave = 36,
              .level = 0.18f,
              .gate = 0.6f},
      .lead = {.patch = square_lead(),
               .pattern = "9-9-7-9---b---9-"
                          "8---6---4---6-8-"
                          "9---7---5---7-9-"
                          "a---9---7---8---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.24f,
               .from_bar = 4,
               .echo_steps = 2,
               .echo_feedback = 0.2f,
               .echo_wet = 0.18f},
  };
}

// Phrygian puts the second chord, C, just a semitone above B, which is where the tension comes
// from. The tonic, note 23, is the lowest of these tracks at about 31 Hz, and the bass sits 24
// above it where the others use 12: B at 123 Hz rather than 62. There is no arp, and the fill is
// written in C, not in the S and s of the other fills.
Track gameplay6() {
  return {
      .name = "gameplay6",
      .bpm = 130,
      .tonic = 23,  // B phrygian: squelching acid line under a slow, tense lead
      .scale = kPhrygian,
      .chords = {0, 1, 0, -1},
      .kit = {.kick_hz = 45,
              .kick_punch = 4.2f,
              .kick_decay = 0.3f,
              .kick_click = 0.3f,
              .clap_hz = 1150,
              .hat_hz = 8000,
              .hat_decay = 0.04f},
      .drums = {.kick = "X...X...X...X..x",
                .clap = "....X.......X...",
                .hat = "xoXoxoXoxoXoxoXo",
                .fill = "....C...C.C.CCCC",
                .hat_level = 0.18f},
      .bass = {.patch = acid_bass(),
               .pattern = "0-3.00.30-0.3003",
               .octave = 24,
               .level = 0.45f,
               .gate = 0.75f,
               .pump = 0.15f},
      .lead = {.patch = saw_lead(),
               .pattern = "7-------b---9---"
                          "8-------c---a---"
                          "b---9---7---4---"
                          "6-------8---a-8-",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.26f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.45f,
               .echo_wet = 0.3f},
      .pad = {.patch = with_amp(warm_pad(), {0.4f, 0.8f, 0.8f, 0.6f}),
              .pattern = "0---------------",
              .voicing = Voicing::kChord,
              .octave = 36,
              .level = 0.18f,
              .gate = 0.95f,
              .pump = 0.45f},
      .side = 1.5f,
  };
}

// The bass is silent on steps 0, 4, 8 and 12, the very steps the kick plays, so the two never
// start together and the bass sets no pump. The arp climbs from chord tone 0 to 6, two octaves in
// a three-note chord, and back. As in gameplay3, four bars of lead meet eight chords: from bar 4
// they run over 5, 4, 1 and 1, and the opening 9 and c both belong to chord 5.
Track gameplay7() {
  return {
      .name = "gameplay7",
      .bpm = 138,
      .tonic = 27,  // E-flat lydian trance: rolling offbeat bass, two-octave arp, build-up roll
      .scale = kLydian,
      .chords = {0, 1, 0, 1, 5, 4, 1, 1},
      .kit = {.kick_hz = 50,
              .kick_punch = 3.6f,
              .kick_decay = 0.26f,
              .kick_click = 0.35f,
              .snare_hz = 195,
              .open_decay = 0.16f},
      .drums = {.kick = "X...X...X...X...",
                .clap = "....X.......X...",
                .hat = "xoxoxoxoxoxoxoxo",
                .open_hat = "..X...X...X...X.",
                .fill = "sssssssSsSsSSSSS",
                .snare_level = 0.45f,
                .hat_level = 0.14f},
      .bass = {.patch = disco_bass(),
               .pattern = ".000.000.000.000",
               .octave = 12,
               .level = 0.5f,
               .gate = 0.6f},
      .arp = {.patch = saw_pluck(),
              .pattern = "0123456543210123",
              .octave = 24,
              .level = 0.24f,
              .gate = 0.5f,
              .echo_steps = 3,
              .echo_feedback = 0.4f,
              .pump = 0.35f},
      .lead = {.patch = with_amp(saw_lead(), {0.02f, 0.4f, 0.8f, 0.3f}),
               .pattern = "9-------c-------"
                          "b-------d---b---"
                          "c---------------"
                          "a-------8---c---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.26f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.4f,
               .echo_wet = 0.3f},
      .pad = {.patch = warm_pad(),
              .pattern = "0---------------",
              .voicing = Voicing::kChord,
              .octave = 36,
              .level = 0.2f,
              .gate = 0.95f,
              .pump = 0.6f},
      .side = 1.5f,
  };
}

// The arp repeats the three steps 0 2 4 against beats of four, so its accent drifts: the 0 comes
// on steps 0, 3, 6, 9 and 12. Five rounds fill 15 steps and one extra 2 completes the bar, so the
// figure meets the downbeat again. The bass strikes on all sixteen steps, jumping an octave on
// step 14 together with an extra kick. The chords are G-sharp minor, E, C-sharp minor and F-sharp.
Track gameplay8() {
  return {
      .name = "gameplay8",
      .bpm = 134,
      .tonic = 32,  // G-sharp minor finale: machine-gun reese, three-against-four arp
      .scale = kMinor,
      .chords = {0, -2, -4, -1},
      .kit = {.kick_hz = 48,
              .kick_punch = 4.0f,
              .kick_decay = 0.27f,
              .kick_click = 0.4f,
              .snare_hz = 190,
              .snare_tone = 0.4f,
              .hat_hz = 8500,
              .hat_decay = 0.03f,
              .open_decay = 0.22f},
      .drums = {.kick = "X...X...X...X.x.",
                .snare = "....X.......X...",
                .clap = "....X.......X..x",
                .hat = "xxxxxxxxxxxxxxxx",
                .open_hat = "......X.......X.",
                .fill = "....S...SSS.SSSS",
                .clap_level = 0.35f,
                .hat_level = 0.14f},
      .bass = {.patch = reese_bass(),
               .pattern = "0000000000000030",
               .octave = 12,
               .level = 0.45f,
               .gate = 0.8f,
               .pump = 0.45f},
      .arp = {.patch = saw_pluck(),
              .pattern = "0240240240240242",
              .octave = 36,
              .level = 0.22f,
              .gate = 0.5f,
              .echo_steps = 3,
              .echo_feedback = 0.35f,
              .pump = 0.3f},
      .lead = {.patch = saw_lead(),
               .pattern = "7-7-9-7-b---9-7-"
                          "5---7---9---c---"
                          "a---c---a-7-5-7-"
                          "8---6---8---a---",
               .voicing = Voicing::kMelody,
               .octave = 36,
               .level = 0.28f,
               .from_bar = 4,
               .echo_steps = 3,
               .echo_feedback = 0.3f,
               .echo_wet = 0.22f},
      .side = 1.5f,
  };
}

}  // namespace

// Builds the whole list anew at each call, so a caller owns what it gets; MusicMaker keeps its own
// copy for as long as it lives and its thread reads that. A track missing from this list is never
// added to the bank. The order here is the order in which the loops are added, ahead of the
// effects.
std::vector<Track> music_tracks() {
  return {menu(),      gameplay(),  gameplay1(), gameplay2(), gameplay3(),
          gameplay4(), gameplay5(), gameplay6(), gameplay7(), gameplay8()};
}

}  // namespace pel::art
