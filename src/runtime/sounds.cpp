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
  // A loop still being rendered in the background is not waited for: another plays in its
  // place, under its name, so stopping it by name still works.
  const SoundId source = bank_.ready(id) || id == kNoSound ? id : bank_.stand_in();
  if (!bank_.ready(source)) return 0;
  const SoundData& s = *bank_.get(source);
  if (loop) return mixer_.play(s, id, priority, loop, float(pan));
  auto last = last_start_.find(id);
  if (last != last_start_.end() && frame_ - last->second.frame < kRestartFrames &&
      mixer_.is_voice_playing(last->second.voice)) {
    // The running voice follows where the sound is started now.
    mixer_.set_pan(last->second.voice, float(pan));
    return last->second.voice;
  }
  const VoiceId voice = mixer_.play(s, id, priority, loop, float(pan));
  if (voice != 0) last_start_[id] = {frame_, voice};
  return voice;
}

void Sounds::stop(std::string_view name) {
  if (trace_.enabled()) trace_.begin(frame_, "sound_stop").str("name", name).end();
  SoundId id = bank_.find(name);
  if (id != kNoSound) mixer_.stop_sound(id);
}

void Sounds::stop_all() {
  if (trace_.enabled()) trace_.begin(frame_, "sound_stop_all").end();
  mixer_.stop_all();
}

bool Sounds::is_playing(std::string_view name) const {
  SoundId id = bank_.find(name);
  return id != kNoSound && mixer_.is_playing(id);
}

}  // namespace pel
