// Sounds by name, as handlers use them: every start and stop goes to the mixer and the trace.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/audio/mixer.h"
#include "runtime/sound_data.h"
#include "runtime/trace.h"

namespace pel {

class Sounds final : public SoundPlayer {
 public:
  Sounds(Mixer& mixer, const SoundBank& bank, Trace& trace, const long& frame)
      : mixer_(mixer), bank_(bank), trace_(trace), frame_(frame) {
    bank_.attach(this);
  }
  ~Sounds() override { bank_.detach(this); }
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;
  bool plays(SoundId id) const override { return mixer_.is_playing(id); }

  // A one-shot started again within kRestartFrames of its last start, while that voice still
  // plays, is not doubled: the running voice is returned. A sound started every frame (the
  // edge buzz) would otherwise stack a copy a frame and roar. Nor is one asked for again and
  // again frame after frame (a marker touched for several frames) while its voice is in its
  // first half: it is heard once, at its own level. Past that, a new copy joins, so a short
  // sound held on blends into one steady sound. A sound of a group counts as any of it.
  static constexpr long kRestartFrames = 3;
  // `pan` as the mixer takes it: -1 left, 0 centre, 1 right.
  VoiceId play(std::string_view name, int priority, bool loop, double pan = 0);
  void stop(std::string_view name);
  void stop_all();
  void set_pitch(VoiceId voice, double pitch) { mixer_.set_pitch(voice, float(pitch)); }
  void pause_all() { mixer_.pause_all(); }
  void resume_all() { mixer_.resume_all(); }
  void set_master(double volume) { mixer_.set_master(float(volume)); }
  bool is_playing(std::string_view name) const;
  // Lets go of every sound made on demand that no game sharing the bank plays (a loop of a
  // room left behind). Stopping a sound does it too.
  void release_unplayed() { bank_.release_unplayed(); }
  const SoundBank& bank() const { return bank_; }
  Mixer& mixer() { return mixer_; }

 private:
  Mixer& mixer_;
  const SoundBank& bank_;
  Trace& trace_;
  const long& frame_;
  struct Start {
    long frame;  // when the voice started
    VoiceId voice;
    long asked;  // the last frame the sound was asked for
  };
  std::unordered_map<std::string, Start> last_start_;  // by group, else by name
};

}  // namespace pel
