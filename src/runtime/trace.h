// The trace: one JSON object per line, {"f":frame,"ev":name,...}, for tests and replays.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pel {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // "-" is standard output. False when the file cannot be opened.
  bool open(const std::string& path);
  // Collects lines in memory (tests read them with text()).
  void open_memory();
  bool enabled() const { return file_ != nullptr || memory_; }
  // False once a line has failed to reach the file (a full disk, /dev/full, a closed pipe).
  bool ok() const { return !failed_; }
  // Flushes and closes the file (standard output is flushed only); false when any line,
  // the flush or the close failed. The trace is what tests read: a short one must not pass.
  bool close();
  const std::string& text() const { return buffer_; }

  // Builds one line: trace.begin(f, "create").str("kind", k).num("id", 3).end();
  Trace& begin(long frame, std::string_view ev);
  Trace& str(std::string_view key, std::string_view value);
  Trace& num(std::string_view key, double value);
  void end();

 private:
  void key(std::string_view k);
  std::FILE* file_ = nullptr;
  bool owns_ = false;
  bool failed_ = false;
  bool memory_ = false;
  std::string line_;
  std::string buffer_;
};

}  // namespace pel
