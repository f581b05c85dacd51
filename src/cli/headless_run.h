// A headless run, frame by frame: the input script, the session, the audio file and the trace,
// stepped on the simulated clock. The desktop's runner steps it in one loop; a page steps it in
// batches between the browser's own work, so both make the same run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "runtime/audio/wav_file.h"
#include "runtime/input_script.h"

namespace pel {

class HeadlessRun {
 public:
  // Reads the input script and makes the session and the audio file; on failure ok() is false
  // and error() says why.
  explicit HeadlessRun(CommandLine& options);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  Session& session() { return *session_; }
  // The frames run so far.
  long done() const { return done_; }
  // Whether frames remain: --frames not reached, the game not ended, no failure.
  bool going() const;

  // The next frame. Its draw goes to `shown` (null: drawn on the null canvas); `photograph`
  // runs between its draw and the frame's end and may fail the run by returning a message.
  using Photograph = std::function<std::string(long frame)>;
  void frame(CanvasBackend* shown = nullptr, const Photograph& photograph = {});
  // The trace's end line and the audio file's sizes; false (with error()) when either did not
  // reach its file in full.
  bool finish();

 private:
  CommandLine& o_;
  InputScript script_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<WavFile> wav_;
  std::string error_;
  long done_ = 0;
};

}  // namespace pel
