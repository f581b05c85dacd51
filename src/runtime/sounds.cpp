#include "runtime/sounds.h"

namespace pel {

VoiceId Sounds::play(std::string_view name, int priority, bool loop, double pan) {
  if (trace_.enabled())
    trace_.begin(frame_, "sound")
        .str("name", name)
        .num("priority", priority)
        .num("loop", loop)
        .end();
  const SoundId id = bank_.find(name);
  if (id == kNoSound) return 0;
  // A loop made on demand may still be on its way: its voice starts, silent, and sounds from
  // its first sample once it is made, so no frame waits for it.
  const bool ready = bank_.request(id);
  if (!ready && !bank_.on_demand(id)) return 0;
  const SoundData& s = *bank_.get(id);
  if (loop) return mixer_.play(s, id, priority, loop, float(pan), bank_.ready_flag(id));
  const std::string& key = s.group.empty() ? s.name : s.group;
  auto last = last_start_.find(key);
  if (last != last_start_.end()) {
    Start& start = last->second;
    const double progress = mixer_.voice_progress(start.voice);
    const bool young = frame_ - start.frame < kRestartFrames;
    const bool running_on = frame_ - start.asked < kRestartFrames && progress < 0.5;
    if (progress >= 0 && (young || running_on)) {
      // The running voice follows where the sound is started now.
      start.asked = frame_;
      mixer_.set_pan(start.voice, float(pan));
      return start.voice;
    }
  }
  const VoiceId voice = mixer_.play(s, id, priority, loop, float(pan), bank_.ready_flag(id));
  if (voice != 0) last_start_[key] = {frame_, voice, frame_};
  return voice;
}

void Sounds::stop(std::string_view name) {
  if (trace_.enabled()) trace_.begin(frame_, "sound_stop").str("name", name).end();
  SoundId id = bank_.find(name);
  if (id != kNoSound) mixer_.stop_sound(id);
  release_unplayed();
}

void Sounds::stop_all() {
  if (trace_.enabled()) trace_.begin(frame_, "sound_stop_all").end();
  mixer_.stop_all();
  release_unplayed();
}

bool Sounds::is_playing(std::string_view name) const {
  SoundId id = bank_.find(name);
  return id != kNoSound && mixer_.is_playing(id);
}

}  // namespace pel
