// The sound card: an SDL audio device whose callback pulls from the mixer. Without a device the
// game still runs, silent, on the null output.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/audio/mixer.h"

namespace pel {

class SdlAudioOutput final : public AudioOutput {
  struct Opened {     // only open() can make one
    uint32_t device;  // SDL_AudioDeviceID
  };

 public:
  // Opens the default device at 44100 Hz float stereo and starts it. If there is no device,
  // warns once on stderr and returns a NullAudioOutput. The mixer must outlive the output.
  static std::unique_ptr<AudioOutput> open(Mixer& mixer);

  explicit SdlAudioOutput(Opened opened) : device_(opened.device) {}
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // The device's own thread drives the mixer, so there is nothing to do per frame.
  void frame_tick(double) override {}
  void set_paused(bool paused) override;

 private:
  uint32_t device_;
};

}  // namespace pel
