#include "art/sounds/music.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "art/sounds/sequencer.h"
#include "runtime/background_work.h"
#include "runtime/sound_data.h"

namespace pel::art {

namespace {

int degree_semitones(const Scale& scale, int degree) {
  int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return 12 * octave + scale[size_t(degree - 7 * octave)];
}

// Scale degrees above the chord root for the chord-tone symbols (see Voicing).
std::optional<int> chord_tone(char c) {
  constexpr std::array<int, 7> kTones = {0, 2, 4, 7, 9, 11, 14};
  if (c >= '0' && c <= '6') return kTones[size_t(c - '0')];
  if (c == '7') return 6;
  if (c == 'v') return -3;
  return std::nullopt;
}

std::optional<int> melody_degree(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'e') return 10 + (c - 'a');
  return std::nullopt;
}

float drum_velocity(char c) {
  switch (c) {
    case 'X':
    case 'S':
    case 'C':
    case 'K':
      return 1.0f;
    case 'o':
      return 0.45f;
    default:
      return 0.75f;
  }
}

// Strong sixteenths a little louder than weak ones, so lines groove without accents written.
float note_velocity(int step) {
  if (step % 4 == 0) return 1.0f;
  return step % 2 == 0 ? 0.86f : 0.76f;
}

// Renders each distinct note once: arpeggios and basslines repeat the same notes many times.
class NoteCache {
 public:
  NoteCache(const Patch& patch, float step_seconds, float gate)
      : patch_(patch), step_seconds_(step_seconds), gate_(gate) {}
  const Samples& note(int midi, int steps, float velocity) {
    auto key = std::make_tuple(midi, steps, int(velocity * 100));
    auto it = notes_.find(key);
    if (it == notes_.end()) {
      float hold = float(steps) * step_seconds_ * gate_;
      Samples s = play(patch_, midi_hz(float(midi)), hold, velocity, uint32_t(midi * 31 + steps));
      fade_edges(s, 0.0005f, 0.002f);
      it = notes_.emplace(key, std::move(s)).first;
    }
    return it->second;
  }

 private:
  const Patch& patch_;
  float step_seconds_, gate_;
  std::map<std::tuple<int, int, int>, Samples> notes_;
};

// Both channels of the mix; a line is placed in them as the mixer places a voice.
struct StereoMix {
  Loop left, right;
  void add(int at, const Samples& sound, float gain, float pan) {
    add(at, sound, sound, gain, pan);
  }
  void add(int at, const Samples& to_left, const Samples& to_right, float gain, float pan) {
    const PanGains g = pan_gains(pan);
    left.add(at, to_left, gain * g.left);
    right.add(at, to_right, gain * g.right);
  }
};

// Where each line stands: the low end and the backbeat in the middle, the rest spread.
constexpr float kArpPan = 0.6f, kLeadPan = -0.3f, kPadPan = -0.2f;
constexpr float kHatPan = 0.45f, kClapPan = -0.25f;
// The pad and the lead reach the right ear a moment after the left: each heard as one wide
// sound leaning left, not as an echo.
constexpr float kPadSpreadSeconds = 0.012f, kLeadSpreadSeconds = 0.009f;
// Where a track asks for side (Track::side), the arpeggio, the lead and the pad take it from
// copies this late: apart enough that no note is heard twice.
constexpr float kArpSideSeconds = 0.011f, kLeadSideSeconds = 0.013f, kPadSideSeconds = 0.017f;
// The bass takes a share of that side only above its body, so its weight stays in the middle
// while its buzz spreads.
constexpr float kBassSideSeconds = 0.015f, kBassSide = 1.0f, kBassSideAboveHz = 300;
// Below this the other parts add no side either: the low end stays one sound in the middle.
constexpr float kSideAboveHz = 160;

// One part on its own (empty when it is silent), to be placed in the mix at its level.
Samples render_part(const Track& track, const Part& part, const std::vector<int>& kicks) {
  if (part.level <= 0 || part.pattern.empty()) return {};
  Loop loop(track.bpm, track.bars, track.swing);
  NoteCache cache(part.patch, loop.step_seconds(), part.gate);
  const int base = track.tonic + part.octave;
  for (const Hit& hit : read_pattern(part.pattern, loop.steps())) {
    if (hit.step < part.from_bar * kStepsPerBar) continue;
    const int bar = hit.step / kStepsPerBar;
    const int root = track.chords.empty() ? 0 : track.chords[size_t(bar) % track.chords.size()];
    const float velocity = note_velocity(hit.step);
    std::vector<int> degrees;
    switch (part.voicing) {
      case Voicing::kChordTones:
        if (auto tone = chord_tone(hit.symbol)) degrees.push_back(root + *tone);
        break;
      case Voicing::kMelody:
        if (auto degree = melody_degree(hit.symbol)) degrees.push_back(*degree);
        break;
      case Voicing::kChord:
        degrees = {root, root + 2, root + 4};
        if (hit.symbol == '7') degrees.push_back(root + 6);
        break;
    }
    const float voice_level = 1.0f / std::sqrt(float(std::max<size_t>(1, degrees.size())));
    for (int degree : degrees) {
      int midi = base + degree_semitones(track.scale, degree);
      loop.add(loop.step_sample(hit.step), cache.note(midi, hit.length, velocity), voice_level);
    }
  }
  if (part.echo_steps > 0) {
    int delay = to_samples(loop.step_seconds() * float(part.echo_steps));
    loop_echo(loop.samples(), delay, part.echo_feedback, part.echo_wet, 3200);
  }
  loop_pump(loop.samples(), kicks, part.pump, loop.step_seconds() * 3.5f);
  return std::move(loop.samples());
}

// A rendered part placed in both channels; with a spread, the right ear hears it a moment late.
// With `side`, that late copy, above side_above_hz, is instead added to the left and taken from
// the right at that share, and the part itself scaled by `body`: the two ears differ by far
// more, while their sum is the part itself, as dry as it was rendered.
void place_part(StereoMix& mix, const Samples& part, float level, float pan, float spread_seconds,
                float side, float side_above_hz, float body) {
  if (part.empty()) return;
  const int spread = to_samples(spread_seconds);
  if (spread <= 0 || spread >= int(part.size())) {
    mix.add(0, part, level, pan);
    return;
  }
  // Turning the loop keeps it seamless: the late copy's tail is the loop's own start.
  Samples late = part;
  std::rotate(late.begin(), late.end() - spread, late.end());
  if (side <= 0) {
    mix.add(0, part, late, level, pan);
    return;
  }
  // Twice over, so the low end falls away steeply and stays in the middle.
  for (int pass = 0; pass < 2; ++pass) loop_high_pass(late, side_above_hz);
  const PanGains g = pan_gains(pan);
  const float ear = level * body;
  mix.left.add(0, part, ear * g.left);
  mix.left.add(0, late, ear * g.left * side);
  mix.right.add(0, part, ear * g.right);
  mix.right.add(0, late, -ear * g.right * side);
}

// Drum levels are written against a full-scale kick; this sets the kit against the parts.
constexpr float kDrumBus = 0.5f;

void add_line(StereoMix& mix, std::string_view pattern, const Samples& hit, float level, float pan,
              int first, int last) {
  const Loop& grid = mix.left;
  for (const Hit& h : read_pattern(pattern, grid.steps())) {
    if (h.step < first || h.step >= last) continue;
    mix.add(grid.step_sample(h.step), hit, kDrumBus * level * drum_velocity(h.symbol), pan);
  }
}

// Adds the drums and returns where the kicks land, for the parts that pump to them.
std::vector<int> render_drums(const Track& track, StereoMix& mix) {
  const Drums& d = track.drums;
  const Samples kick_hit = kick(track.kit), snare_hit = snare(track.kit),
                clap_hit = clap(track.kit), hat_hit = hat(track.kit, false),
                open_hit = hat(track.kit, true);
  const Loop& grid = mix.left;
  const int steps = grid.steps();
  const int fill_from = d.fill.empty() ? steps : steps - kStepsPerBar;
  add_line(mix, d.kick, kick_hit, d.kick_level, 0, 0, steps);
  add_line(mix, d.snare, snare_hit, d.snare_level, 0, 0, fill_from);
  add_line(mix, d.clap, clap_hit, d.clap_level, kClapPan, 0, steps);
  add_line(mix, d.hat, hat_hit, d.hat_level, kHatPan, 0, steps);
  add_line(mix, d.open_hat, open_hit, d.open_level, kHatPan, 0, steps);

  std::vector<int> kicks;
  for (const Hit& h : read_pattern(d.kick, steps)) kicks.push_back(grid.step_sample(h.step));
  for (const Hit& h : read_pattern(d.fill, kStepsPerBar)) {
    int step = fill_from + h.step;
    int at = grid.step_sample(step);
    float v = kDrumBus * drum_velocity(h.symbol);
    switch (h.symbol) {
      case 'S':
      case 's':
        mix.add(at, snare_hit, d.snare_level * v, 0);
        break;
      case 'C':
      case 'c':
        mix.add(at, clap_hit, d.clap_level * v, kClapPan);
        break;
      case 'K':
      case 'k':
        mix.add(at, kick_hit, d.kick_level * v, 0);
        kicks.push_back(at);
        break;
      default:
        break;
    }
  }
  return kicks;
}

}  // namespace

StereoLoop render(const Track& track, PartOrder order) {
  StereoMix mix{Loop(track.bpm, track.bars, track.swing), Loop(track.bpm, track.bars, track.swing)};
  const std::vector<int> kicks = render_drums(track, mix);
  // The parts join the mix in a fixed order, so the sum is the same to the bit however they
  // were rendered.
  const Part* parts[] = {&track.bass, &track.arp, &track.lead, &track.pad};
  const float pans[] = {0, kArpPan, kLeadPan, kPadPan};
  const bool sided = track.side > 0;
  const float spreads[] = {sided ? kBassSideSeconds : 0, sided ? kArpSideSeconds : 0,
                           sided ? kLeadSideSeconds : kLeadSpreadSeconds,
                           sided ? kPadSideSeconds : kPadSpreadSeconds};
  std::vector<std::future<Samples>> rendered;
  const auto policy = order == PartOrder::kSideBySide ? kBeside : std::launch::deferred;
  for (const Part* part : parts)
    rendered.push_back(
        std::async(policy, [&track, part, &kicks] { return render_part(track, *part, kicks); }));
  for (size_t i = 0; i < rendered.size(); ++i)
    if (i == 0)  // the bass: only its buzz spreads, over its whole weight
      place_part(mix, rendered[i].get(), parts[i]->level, pans[i], spreads[i],
                 track.side * kBassSide, kBassSideAboveHz, 1);
    else  // the rest: turned down part way to what it was in each ear, so it widens, not swells
      place_part(mix, rendered[i].get(), parts[i]->level, pans[i], spreads[i], track.side,
                 kSideAboveHz, 1 / std::sqrt(std::sqrt(1 + track.side * track.side)));

  StereoLoop out{std::move(mix.left.samples()), std::move(mix.right.samples())};
  // Both channels take the same gains, so the picture between them stays where it was put.
  auto scale_both = [&](float target) {
    const float p = std::max(peak(out.left), peak(out.right));
    if (p <= 0) return;
    for (Samples* s : {&out.left, &out.right})
      for (float& v : *s) v *= target / p;
  };
  for (Samples* s : {&out.left, &out.right}) loop_high_pass(*s, 20);
  // A gentle bus saturation glues the parts and tames the kick peaks. It is driven by the
  // peak of what the two ears share, so a wide part's few taller peaks in one ear are bent in
  // with the rest instead of turning the whole loop down.
  float shared = 0;
  for (size_t i = 0; i < out.left.size(); ++i)
    shared = std::max(shared, std::fabs(out.left[i] + out.right[i]) * 0.5f);
  if (shared > 0)
    for (Samples* s : {&out.left, &out.right})
      for (float& v : *s) v /= shared;
  for (Samples* s : {&out.left, &out.right})
    for (float& v : *s) v = soft_clip(1.5f * v);
  settle_seam(out.left, &out.right);
  scale_both(kMusicPeak);
  return out;
}

}  // namespace pel::art
