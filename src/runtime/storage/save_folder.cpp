#include "runtime/storage/save_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace pel {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxFileSize = 64 * 1024;

// Closes the descriptor on every path; close() is explicit where its error matters.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool valid_name(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Writes the whole content and makes it durable; returns 0 or the errno that stopped it.
int write_durably(const fs::path& path, std::string_view content) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return errno;
  while (!content.empty()) {
    const ssize_t n = ::write(fd.get(), content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    content.remove_prefix(static_cast<size_t>(n));
  }
  if (::fsync(fd.get()) != 0 || !fd.close()) return errno;
  return 0;
}

// Makes the rename itself durable.
int sync_folder(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  // Some file systems cannot sync a folder (EINVAL); the rename has happened all the same.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

fs::path SaveFolder::default_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pelmaxo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "pelmaxo";
  return fs::path(".") / "pelmaxo-save";
}

SaveFolder::SaveFolder(fs::path dir) : dir_(std::move(dir)) {}

bool SaveFolder::exists(std::string_view name) const {
  std::error_code ec;
  return valid_name(name) && fs::is_regular_file(dir_ / name, ec);
}

std::optional<std::string> SaveFolder::read(std::string_view name) const {
  if (!valid_name(name)) return std::nullopt;
  // O_NONBLOCK so a FIFO left in the folder cannot hang the game; it fails S_ISREG below.
  Fd fd(::open((dir_ / name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) > kMaxFileSize) {
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxFileSize) return std::nullopt;  // it grew while we read
  }
}

bool SaveFolder::write(std::string_view name, std::string_view content) {
  if (!valid_name(name)) return false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    warn_once(ec.message());
    return false;
  }
  const fs::path target = dir_ / name;
  fs::path temp = target;
  temp += ".tmp." + std::to_string(::getpid());
  int err = write_durably(temp, content);
  if (err == 0) {
    fs::rename(temp, target, ec);
    err = ec.value();
  }
  if (err != 0) {
    fs::remove(temp, ec);
  } else {
    err = sync_folder(dir_);
  }
  if (err != 0) {
    warn_once(std::generic_category().message(err));
    return false;
  }
  return true;
}

void SaveFolder::warn_once(const std::string& what) {
  if (std::exchange(warned_, true)) return;
  std::fprintf(stderr, "pelmaxo: cannot save in %s: %s; progress will not be kept\n", dir_.c_str(),
               what.c_str());
}

}  // namespace pel
