// The audio mixer: a fixed set of voices mixed to stereo float. The game thread starts and
// stops sounds; the audio thread calls render. A new sound takes a free voice, else the voice
// of the lowest priority below its own, else it does not play.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "runtime/sound_data.h"

namespace pel {

// Identifies one playing voice; 0 means "not playing". Never reused within a run.
using VoiceId = uint64_t;

// Two groups of voices with a gain each: the music (every looping sound) and the effects
// (the rest). Both sit under the master volume.
enum class Bus { kMusic, kEffects };

class Mixer {
 public:
  static constexpr int kVoices = 32;

  Mixer();

  // The sound is read in place: keep it alive until its voice ends or is stopped. `pan` places
  // it from -1 (left) through 0 (centre, full in both channels) to 1 (right). With `ready`, the
  // samples may still be on their way: the voice holds its place, silent and at its start,
  // until the flag is set, and the samples are not touched before.
  VoiceId play(const SoundData& sound, SoundId id, int priority, bool loop, float pan = 0,
               const std::atomic<bool>* ready = nullptr);
  void set_pan(VoiceId voice, float pan);
  // Pitch factor (1 normal, 2 an octave up) of one voice, kept within 1/256..64.
  void set_pitch(VoiceId voice, float pitch);
  void set_gain(VoiceId voice, float gain);
  void stop(VoiceId voice);
  // Stops every voice playing that sound.
  void stop_sound(SoundId id);
  void stop_all();
  // Paused voices keep their place and render silence. Sounds started while paused wait
  // paused too, and all start together on resume.
  void pause_all();
  void resume_all();
  void set_master(float volume);  // 0 silent .. 1 full
  float master() const;
  // 0 silent .. 1 full; applies at once, to the voices playing too.
  void set_bus_gain(Bus bus, float gain);
  float bus_gain(Bus bus) const;
  bool is_playing(SoundId id) const;
  bool is_voice_playing(VoiceId voice) const;
  // How much of its sound a voice has played, 0 (its start) to 1; negative when it is not
  // playing.
  double voice_progress(VoiceId voice) const;
  int active_voices() const;

  // The limiter: each channel's sum passes unchanged up to the knee (-2.5 dBFS) and bends
  // smoothly (tanh) above it towards the ceiling (-1 dBFS), which it never passes, so the
  // output keeps a decibel's room for the converter and the speaker.
  static constexpr float kKnee = 0.75f;
  static constexpr float kCeiling = 0.891f;

  // Mixes frames of interleaved stereo into out (overwrites), through the limiter.
  void render(float* out, int frames);

 private:
  struct Voice {
    const SoundData* sound = nullptr;
    const std::atomic<bool>* ready = nullptr;  // null: the samples are there
    SoundId id = kNoSound;
    VoiceId handle = 0;
    int priority = 0;
    bool loop = false;
    double pos = 0;
    float pitch = 1;
    float gain = 1;
    float pan = 0;
    uint64_t started = 0;  // start order, to pick the oldest of equal priority
  };
  Voice* find_voice(VoiceId voice);
  static void mix_voice(Voice& voice, float* out, int frames, float bus_gain);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId next_handle_ = 1;
  uint64_t start_counter_ = 0;
  float master_ = 1;
  float bus_gains_[2] = {1, 1};
  bool paused_ = false;
};

// Where mixed sound goes: a real device, or nowhere at the real rate (headless).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called once per game frame; a null output renders the frame's worth of samples so voices
  // advance and finish just as they would on a device.
  virtual void frame_tick(double seconds) = 0;
  // Holds the output still while the window is away (voices keep their place); apart from the
  // game's own pause of every sound, which it leaves as it is.
  virtual void set_paused(bool /*paused*/) {}
};

// Renders into a scratch buffer and hands it to `tap` (to record it), else drops it. The mixer
// must outlive the output.
class NullAudioOutput final : public AudioOutput {
 public:
  using Tap = std::function<void(const float* stereo, int frames)>;
  explicit NullAudioOutput(Mixer& mixer, Tap tap = {}) : mixer_(mixer), tap_(std::move(tap)) {}
  void frame_tick(double seconds) override;

 private:
  Mixer& mixer_;
  Tap tap_;
  double carry_ = 0;
  std::vector<float> scratch_;
};

}  // namespace pel
