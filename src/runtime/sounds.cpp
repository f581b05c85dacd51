#include "runtime/sounds.h"

namespace pel {

VoiceId Sounds::play(std::string_view name, int priority, bool loop) {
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
  return mixer_.play(*bank_.get(source), id, priority, loop);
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
