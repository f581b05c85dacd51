#include "runtime/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"
#include "runtime/mapped_samples.h"
#include "runtime/wide_loop.h"

namespace pel {

namespace {

// Pitch is kept positive and finite so a voice always moves forward and never stalls for good.
constexpr float kMinPitch = 1.0f / 256;
constexpr float kMaxPitch = 64.0f;

// Below the knee the sum passes untouched; above it a tanh shoulder bends it towards the
// ceiling with a matching slope at the knee, so loud chords squash instead of clipping.
constexpr float kKnee = Mixer::kKnee;
constexpr float kCeiling = Mixer::kCeiling;

// Pans stay within -1..1; NaN falls to the centre.
float pan_range(float pan) {
  return pan > -1 ? (pan < 1 ? pan : 1) : (pan <= -1 ? -1 : 0);
}

float soft_clip(float x) {
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  if (std::isnan(x)) return 0;  // a broken sample must not reach the speakers
  float bent = kKnee + (kCeiling - kKnee) * fmath::tanh((a - kKnee) / (kCeiling - kKnee));
  return std::copysign(std::min(bent, kCeiling), x);
}

// Adds n samples of each channel, scaled, into interleaved stereo: the same multiply and add
// per sample as one at a time, in wide registers.
PEL_WIDE_LOOP void add_scaled(float* __restrict out, const Sample* left, const Sample* right,
                              float left_gain, float right_gain, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    out[2 * k] += left_gain * decode_sample(left[k]);
    out[2 * k + 1] += right_gain * decode_sample(right[k]);
  }
}

// Scales the mix by the master level; true when every value stayed within the knee (NaN does
// not), so the shoulder has nothing to do.
PEL_WIDE_LOOP bool scale_within_knee(float* out, float master, size_t n) {
  int outside = 0;
  for (size_t k = 0; k < n; ++k) {
    out[k] *= master;
    outside |= !(std::fabs(out[k]) <= kKnee);
  }
  return outside == 0;
}

}  // namespace

Mixer::Mixer() : voices_(kVoices) {}

VoiceId Mixer::play(const SoundData& sound, SoundId id, int priority, bool loop, float pan,
                    const std::atomic<bool>* ready) {
  if (ready && ready->load(std::memory_order_acquire)) ready = nullptr;
  if (!ready && sound.left_samples().empty()) return 0;
  std::lock_guard lock(mutex_);
  Voice* slot = nullptr;
  for (Voice& v : voices_) {
    if (!v.sound) {
      slot = &v;
      break;
    }
  }
  if (!slot) {
    for (Voice& v : voices_) {
      if (v.priority >= priority) continue;
      if (!slot || v.priority < slot->priority ||
          (v.priority == slot->priority && v.started < slot->started))
        slot = &v;
    }
  }
  if (!slot) return 0;
  *slot = Voice{.sound = &sound,
                .ready = ready,
                .id = id,
                .handle = next_handle_++,
                .priority = priority,
                .loop = loop,
                .pan = pan_range(pan),
                .started = start_counter_++};
  return slot->handle;
}

Mixer::Voice* Mixer::find_voice(VoiceId voice) {
  if (voice == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.sound && v.handle == voice) return &v;
  return nullptr;
}

void Mixer::set_pitch(VoiceId voice, float pitch) {
  // NaN and non-positive pitches fall to the minimum.
  pitch = pitch > kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
  std::lock_guard lock(mutex_);
  if (Voice* v = find_voice(voice)) v->pitch = pitch;
}

void Mixer::set_gain(VoiceId voice, float gain) {
  gain = gain > 0 ? gain : 0;
  std::lock_guard lock(mutex_);
  if (Voice* v = find_voice(voice)) v->gain = gain;
}

void Mixer::set_pan(VoiceId voice, float pan) {
  pan = pan_range(pan);
  std::lock_guard lock(mutex_);
  if (Voice* v = find_voice(voice)) v->pan = pan;
}

void Mixer::stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find_voice(voice)) *v = Voice{};
}

void Mixer::stop_sound(SoundId id) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.sound && v.id == id) v = Voice{};
}

void Mixer::stop_all() {
  std::lock_guard lock(mutex_);
  std::fill(voices_.begin(), voices_.end(), Voice{});
}

void Mixer::pause_all() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void Mixer::resume_all() {
  std::lock_guard lock(mutex_);
  paused_ = false;
}

void Mixer::set_master(float volume) {
  volume = volume > 0 ? std::min(volume, 1.0f) : 0;
  std::lock_guard lock(mutex_);
  master_ = volume;
}

float Mixer::master() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void Mixer::set_bus_gain(Bus bus, float gain) {
  gain = gain > 0 ? std::min(gain, 1.0f) : 0;
  std::lock_guard lock(mutex_);
  bus_gains_[int(bus)] = gain;
}

float Mixer::bus_gain(Bus bus) const {
  std::lock_guard lock(mutex_);
  return bus_gains_[int(bus)];
}

bool Mixer::is_voice_playing(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return voice != 0 && std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) {
           return v.sound && v.handle == voice;
         });
}

double Mixer::voice_progress(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.sound && voice != 0 && v.handle == voice)
      return v.sound->left_samples().empty() ? 0 : v.pos / double(v.sound->left_samples().size());
  return -1;
}

bool Mixer::is_playing(SoundId id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [id](const Voice& v) { return v.sound && v.id == id; });
}

int Mixer::active_voices() const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.sound != nullptr; }));
}

void Mixer::mix_voice(Voice& v, float* out, int frames, float bus_gain) {
  const std::span<const Sample> s = v.sound->left_samples();
  // A mono sound reads the same samples for both channels.
  const std::span<const Sample> right = v.sound->right_samples();
  const std::span<const Sample> r = right.size() == s.size() ? right : s;
  const size_t n = s.size();
  const double end = double(n);
  const float gain = v.gain * v.sound->gain * bus_gain;
  const PanGains pan = pan_gains(v.pan);
  const float left_gain = gain * pan.left, right_gain = gain * pan.right;
  double pos = v.pos;
  if (v.pitch == 1 && pos == std::floor(pos)) {
    // At the sound's own pitch every read falls on a sample, so there is nothing to blend
    // (the general loop below gives the same values, one multiply-add a channel dearer).
    size_t i = size_t(pos);
    for (int f = 0; f < frames && i < n;) {
      const size_t run = std::min(size_t(frames - f), n - i);
      add_scaled(out + 2 * size_t(f), s.data() + i, r.data() + i, left_gain, right_gain, run);
      f += int(run);
      i += run;
      if (i >= n) {
        if (!v.loop) {
          v = Voice{};
          return;
        }
        i = 0;
      }
    }
    v.pos = double(i);
    if (v.sound->mapped) v.sound->mapped->played_to(i);
    return;
  }
  for (int f = 0; f < frames; ++f) {
    size_t i = size_t(pos);
    float t = float(pos - double(i));
    // Past the last sample a loop reads sample 0, so the loop point has no seam; a one-shot
    // fades into silence.
    const size_t next = i + 1 < n ? i + 1 : 0;
    const bool into_silence = i + 1 >= n && !v.loop;
    float la = decode_sample(s[i]), lb = into_silence ? 0.0f : decode_sample(s[next]);
    float ra = decode_sample(r[i]), rb = into_silence ? 0.0f : decode_sample(r[next]);
    out[2 * f] += left_gain * (la + (lb - la) * t);
    out[2 * f + 1] += right_gain * (ra + (rb - ra) * t);
    pos += v.pitch;
    if (pos >= end) {
      if (!v.loop) {
        v = Voice{};
        return;
      }
      pos = std::fmod(pos, end);
    }
  }
  v.pos = pos;
  if (v.sound->mapped) v.sound->mapped->played_to(size_t(pos));
}

void Mixer::render(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  // The lock covers the whole mix (microseconds for a device buffer): once stop() returns, the
  // stopped sound's samples are never read again, so the game may free them.
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) {
    if (!v.sound) continue;
    if (v.ready) {
      if (!v.ready->load(std::memory_order_acquire)) continue;
      v.ready = nullptr;
      if (v.sound->left_samples().empty()) {
        v = Voice{};  // made, but nothing to play
        continue;
      }
    }
    // The game's loops are its music; every other sound is an effect.
    mix_voice(v, out, frames, bus_gains_[int(v.loop ? Bus::kMusic : Bus::kEffects)]);
  }
  const size_t values = 2 * size_t(frames);
  if (scale_within_knee(out, master_, values)) return;
  for (size_t i = 0; i < values; ++i) out[i] = soft_clip(out[i]);
}

void NullAudioOutput::frame_tick(double seconds) {
  if (!(seconds > 0)) return;
  // Carry the fractional frame so 60 ticks of 1/60 s render exactly one second. The tiny slack
  // keeps rounding in seconds * rate (734.99999... for 1/60 s) from dropping a frame.
  double exact = carry_ + seconds * kSampleRate;
  double whole = std::floor(exact + 1e-6);
  carry_ = exact - whole;
  // Long hitches render in chunks so the scratch buffer stays small.
  constexpr int kChunk = 4096;
  if (scratch_.empty()) scratch_.resize(2 * kChunk);
  for (double left = whole; left > 0; left -= kChunk) {
    int frames = int(std::min(left, double(kChunk)));
    mixer_.render(scratch_.data(), frames);
    if (tap_) tap_(scratch_.data(), frames);
  }
}

}  // namespace pel
