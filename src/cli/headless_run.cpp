/*
 * Runs the game for a fixed number of frames from a script of input, with optional sound capture
 * and screenshots. The constructor stops at its first failure, and a non-empty error_ is the one
 * sign of failure that ok() and going() read. The caller checks going() before each frame() and
 * calls finish() after the last one.
 */
#include "cli/headless_run.h"

#include <utility>
#include <vector>

namespace pel {

namespace {

std::string trace_name(const std::string& path) {
  return path == "-" ? "standard output" : path;
}

}  // namespace

HeadlessRun::HeadlessRun(CommandLine& options) : o_(options) {
  if (!o_.input_path.empty()) {
    auto loaded = load_input_script(o_.input_path, &error_);
    if (!loaded) return;
    script_ = std::move(*loaded);
    // The bot's own two fingers must not appear in the script, or both would drive the same touch.
    if (o_.session.bot)
      for (const auto& [frame, events] : script_)
        for (const InputEvent& e : events)
          if (e.finger == Bot::kLeftFinger || e.finger == Bot::kRightFinger) {
            error_ = o_.input_path + ": frame " + std::to_string(frame) + " touches finger " +
                     std::to_string(e.finger) + ", which --bot holds";
            return;
          }
  }
  std::string error;
  session_ = std::make_unique<Session>(o_.session, &error);
  // The fallback text matters: with an empty message ok() would report success.
  if (!session_->ok()) {
    error_ = error.empty() ? "the game could not start" : error;
    return;
  }
  if (!o_.audio_path.empty()) {
    wav_ = WavFile::create(o_.audio_path);
    if (!wav_) {
      error_ = "cannot write the audio file " + o_.audio_path;
      return;
    }
    session_->set_audio_output(std::make_unique<NullAudioOutput>(
        session_->rt().mixer(),
        [w = wav_.get()](const float* stereo, int frames) { w->append(stereo, frames); }));
  }
}

bool HeadlessRun::going() const {
  return ok() && done_ < o_.frames && !session_->rt().game_end_requested();
}

void HeadlessRun::frame(CanvasBackend* shown, const Photograph& photograph) {
  static const std::vector<InputEvent> kNone;
  // Counted before the step, so the first frame is 1, the numbering used to look up script_ and
  // passed to `photograph`.
  const long f = ++done_;
  auto it = script_.find(f);
  session_->step(it == script_.end() ? kNone : it->second);
  // Only the frames asked for are rasterised; the rest run their draw handlers.
  Canvas& canvas = session_->rt().canvas();
  CanvasBackend& null_backend = canvas.backend();
  if (shown) canvas.set_backend(*shown);
  session_->draw();
  // Runs while `shown` is still the backend. An empty return clears error_, so frame() must not be
  // called after a failure.
  if (photograph) error_ = photograph(f);
  canvas.set_backend(null_backend);
  session_->finish();
  // A trace that lost a line is no record of the run: stop at once.
  if (ok() && !session_->trace_ok())
    error_ = "could not write the trace to " + trace_name(o_.session.trace_path);
}

bool HeadlessRun::finish() {
  if (!session_->trace_end()) {
    error_ = "could not write the trace to " + trace_name(o_.session.trace_path);
    return false;
  }
  if (wav_ && !wav_->finish()) {
    error_ = "could not write the audio file " + o_.audio_path;
    return false;
  }
  return true;
}

}  // namespace pel
