#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace pel {

namespace {

constexpr int kChannels = 2;
constexpr int kBufferFrames =
    1024;  // about 23 ms: short enough for hits, long enough to not starve

void SDLCALL fill(void* user, Uint8* stream, int len) {
  int frames = len / int(kChannels * sizeof(float));
  static_cast<Mixer*>(user)->render(reinterpret_cast<float*>(stream), frames);
}

// Without a sound card ALSA's library writes eight lines of its own errors to stderr while SDL
// probes it, before the game's one clear line. While it lives, this gives the library (the
// same copy SDL loads) a handler that says nothing, and puts the default back afterwards.
class QuietAlsa {
 public:
  QuietAlsa() {
#ifdef __linux__  // ALSA is Linux's; elsewhere (the web) there is nothing to quieten
    lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&say_nothing);
#endif
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);
    if (lib_) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void say_nothing(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler set_ = nullptr;
};

std::unique_ptr<AudioOutput> silent(Mixer& mixer) {
  std::fprintf(stderr, "pelmaxo: no audio device (%s); the game runs silent\n", SDL_GetError());
  return std::make_unique<NullAudioOutput>(mixer);
}

}  // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput::open(Mixer& mixer) {
  std::unique_ptr<AudioOutput> out = open_paused(mixer);
  out->set_paused(false);
  return out;
}

std::unique_ptr<AudioOutput> SdlAudioOutput::open_paused(Mixer& mixer) {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(mixer);
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = fill;
  want.userdata = &mixer;
  // Rate, format and channels stay ours (SDL converts for the device); only the buffer size may
  // change, which the callback takes as it comes.
  SDL_AudioSpec got{};
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    auto out = silent(mixer);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
  }
  return std::make_unique<SdlAudioOutput>(Opened{device});  // SDL opens a device paused
}

// On a thread of SDL's: SDL keeps what a failed open leaves (its error text) per thread, and
// frees it only for threads it started.
OpeningAudioOutput::OpeningAudioOutput(Mixer& mixer) : silent_(mixer), mixer_(mixer) {
  thread_ = SDL_CreateThread(
      [](void* self) {
        auto* me = static_cast<OpeningAudioOutput*>(self);
        me->opening_ = SdlAudioOutput::open_paused(me->mixer_);
        me->opened_.store(true, std::memory_order_release);
        return 0;
      },
      "pelmaxo audio", this);
  if (!thread_) take(SdlAudioOutput::open_paused(mixer));  // no thread: open it here
}

OpeningAudioOutput::~OpeningAudioOutput() {
  wait_opened();  // the device, if any, closes with out_
}

void OpeningAudioOutput::wait_opened() {
  if (!thread_) return;
  SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
  take(std::move(opening_));
}

void OpeningAudioOutput::take(std::unique_ptr<AudioOutput> out) {
  out_ = std::move(out);
  out_->set_paused(paused_);
}

void OpeningAudioOutput::frame_tick(double seconds) {
  if (!out_ && opened_.load(std::memory_order_acquire)) wait_opened();
  // Until then the frames render into nothing, so voices keep time as they would on a device;
  // the device starts only after, so the mixer is never rendered from two threads.
  if (out_)
    out_->frame_tick(seconds);
  else
    silent_.frame_tick(seconds);
}

void OpeningAudioOutput::set_paused(bool paused) {
  paused_ = paused;
  if (out_) out_->set_paused(paused);
}

void SdlAudioOutput::set_paused(bool paused) {
  // A paused device stops calling back, so the mixer's voices stay where they were.
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing waits for a running callback, so the mixer is not touched after this.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace pel
