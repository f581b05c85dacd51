// The save folder: small text files written crash-safely (temporary file, fsync, rename,
// folder sync). A write that fails prints one warning on stderr for the whole run and the
// game goes on; the same file is not tried again until what is written changes, and at most
// once a second, so a broken disk is not hammered every frame.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pel {

// What became of a write. True only when it reached the disk.
struct Saved {
  enum Kind {
    kWritten,
    kFailed,
    kHeld,  // not tried: a failed write of this file is too recent, or wrote the same
  } kind = kFailed;
  explicit operator bool() const { return kind == kWritten; }
};

class SaveFolder {
 public:
  // A failed write of a file waits at least this long before the file is tried again.
  static constexpr double kRetryMs = 1000;

  // $XDG_DATA_HOME/pelmaxo, else ~/.local/share/pelmaxo, else ./pelmaxo-save.
  static std::filesystem::path default_dir();

  // Removes temporary files that interrupted writes of other, finished processes left behind.
  explicit SaveFolder(std::filesystem::path dir);

  // Milliseconds for the retry wait; the real clock unless set.
  void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

  const std::filesystem::path& dir() const { return dir_; }
  // Names are plain file names ("score.ini"); an empty one, or one holding '/', ".." or a
  // NUL byte, is refused (nothing, or false) without a warning.

  // True when a regular file of that name is there.
  bool exists(std::string_view name) const;
  // Whole file, or nothing when it is missing or unreadable. Files over 64 KiB read as nothing.
  std::optional<std::string> read(std::string_view name) const;
  // Replaces the file atomically; creates the folder if needed. Never throws. A file that is
  // there but may not be read is never replaced (it may hold what the player values): the
  // write fails with a warning of its own, once.
  Saved write(std::string_view name, std::string_view content);

  // A file only the game changes: after its first read, reads come from memory, and writes
  // keep memory up to date, until forget_memory() (say, when a room starts).
  void keep_in_memory(std::string_view name);
  void forget_memory() { memory_.clear(); }

  // Called after every file written, in any folder: a platform whose files last only once it
  // flushes them (the web's, into the browser's storage) flushes there.
  // It runs on the thread that wrote; only a build without threads sets one.
  static void set_after_write(std::function<void()> hook);
  // For a file the game writes by other means (the leaderboard's database).
  static void written_elsewhere();

  // True once a failed write has printed its warning.
  bool warned() const { return warned_; }

 private:
  struct Failure {
    std::string content;
    double at_ms;
  };
  std::optional<std::string> read_disk(std::string_view name) const;
  Saved try_write(const std::string& name, std::string_view content);
  void warn_once(const std::string& what);
  void remove_stale_temporaries() const;

  std::filesystem::path dir_;
  std::function<double()> clock_;
  bool warned_ = false;
  bool warned_unreadable_ = false;
  std::set<std::string, std::less<>> kept_;
  mutable std::map<std::string, std::optional<std::string>, std::less<>> memory_;
  std::map<std::string, Failure, std::less<>> failures_;
};

}  // namespace pel
