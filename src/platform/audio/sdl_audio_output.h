// The sound card: an SDL audio device whose callback pulls from the mixer. Without a device the
// game still runs, silent, on the null output.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/audio/mixer.h"

struct SDL_Thread;

namespace pel {

class SdlAudioOutput final : public AudioOutput {
  struct Opened {     // only open() can make one
    uint32_t device;  // SDL_AudioDeviceID
  };

 public:
  // Opens the default device at 44100 Hz float stereo and starts it. If there is no device,
  // warns once on stderr and returns a NullAudioOutput. The mixer must outlive the output.
  static std::unique_ptr<AudioOutput> open(Mixer& mixer);
  // The same, left paused (set_paused(false) starts it).
  static std::unique_ptr<AudioOutput> open_paused(Mixer& mixer);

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

// Opens the sound card on a thread of its own, so a window's first frames never wait for it:
// probing for a device that is not there takes a tenth of a second or more. Until it is open the
// frames render into nothing, as the null output does; the first frame after, the device takes
// over (paused if set_paused asked for it meanwhile). Start it once SDL's video is up, so no two
// threads start SDL subsystems at once.
class OpeningAudioOutput final : public AudioOutput {
 public:
  explicit OpeningAudioOutput(Mixer& mixer);
  ~OpeningAudioOutput() override;
  OpeningAudioOutput(const OpeningAudioOutput&) = delete;
  OpeningAudioOutput& operator=(const OpeningAudioOutput&) = delete;

  void frame_tick(double seconds) override;
  void set_paused(bool paused) override;
  // Waits until the device (or the silent fallback) has taken over.
  void wait_opened();
  // What took over; null while the device is still being opened.
  AudioOutput* opened() const { return out_.get(); }

 private:
  void take(std::unique_ptr<AudioOutput> out);
  NullAudioOutput silent_;
  Mixer& mixer_;
  std::unique_ptr<AudioOutput> out_;
  bool paused_ = false;
  std::unique_ptr<AudioOutput> opening_;  // the thread's, until opened_
  std::atomic<bool> opened_{false};
  SDL_Thread* thread_ = nullptr;
};

}  // namespace pel
