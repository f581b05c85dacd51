// The save folder: small text files written crash-safely (temporary file, fsync, rename,
// folder sync). A write that fails prints one warning on stderr for the whole run and the
// game goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

class SaveFolder {
 public:
  // $XDG_DATA_HOME/pelmaxo, else ~/.local/share/pelmaxo, else ./pelmaxo-save.
  static std::filesystem::path default_dir();

  explicit SaveFolder(std::filesystem::path dir);

  const std::filesystem::path& dir() const { return dir_; }
  // Names are plain file names ("score.ini"); an empty one, or one holding '/', ".." or a
  // NUL byte, is refused (nothing, or false) without a warning.

  // True when a regular file of that name is there.
  bool exists(std::string_view name) const;
  // Whole file, or nothing when it is missing or unreadable. Files over 64 KiB read as nothing.
  std::optional<std::string> read(std::string_view name) const;
  // Replaces the file atomically; creates the folder if needed. False on failure. Never throws.
  bool write(std::string_view name, std::string_view content);

  // True once a failed write has printed its warning.
  bool warned() const { return warned_; }

 private:
  void warn_once(const std::string& what);

  std::filesystem::path dir_;
  bool warned_ = false;
};

}  // namespace pel
