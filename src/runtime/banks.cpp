#include <cstdio>
#include <cstdlib>

#include "runtime/picture.h"
#include "runtime/sound_data.h"

namespace pel {

namespace {
[[noreturn]] void missing(const char* what, std::string_view name) {
  std::fprintf(stderr, "pelmaxo: internal error: no %s named '%.*s'\n", what, int(name.size()),
               name.data());
  std::abort();
}
}  // namespace

PictureId PictureBank::add(Picture picture) {
  pictures_.push_back(std::move(picture));
  return PictureId(pictures_.size() - 1);
}

const Picture* PictureBank::get(PictureId id) const {
  if (id < 0 || id >= int(pictures_.size())) return nullptr;
  return &pictures_[size_t(id)];
}

PictureId PictureBank::find(std::string_view name) const {
  for (size_t i = 0; i < pictures_.size(); ++i)
    if (pictures_[i].name == name) return PictureId(i);
  return kNoPicture;
}

PictureId PictureBank::require(std::string_view name) const {
  PictureId id = find(name);
  if (id == kNoPicture) missing("picture", name);
  return id;
}

SoundId SoundBank::add(SoundData sound) {
  sounds_.push_back(std::move(sound));
  return SoundId(sounds_.size() - 1);
}

const SoundData* SoundBank::get(SoundId id) const {
  if (id < 0 || id >= int(sounds_.size())) return nullptr;
  return &sounds_[size_t(id)];
}

SoundId SoundBank::find(std::string_view name) const {
  for (size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].name == name) return SoundId(i);
  return kNoSound;
}

SoundId SoundBank::require(std::string_view name) const {
  SoundId id = find(name);
  if (id == kNoSound) missing("sound", name);
  return id;
}

}  // namespace pel
