/*
 * Keeps named text files in one folder, so that a reader finds either the old content or the new.
 * A write goes through the name check, the hold on recent failures, then a temporary file that is
 * synced and renamed over the target. Names registered with keep_in_memory are read from disk once
 * and then answered from memory_, which successful writes update. Failures are remembered per
 * name, while the after-write hook is one for the whole process.
 */
#include "runtime/storage/save_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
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
  // Takes the result of open() as it is: a negative value means the open failed, and the
  // destructor then closes nothing.
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // The member becomes -1 before the result is known, so the destructor cannot close the same
  // number again, even when close() reports an error.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// A NUL would end the path early at c_str(). The search for ".." is anywhere in the name, so
// "a..b" is refused too.
bool valid_name(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

constexpr std::string_view kTempMark = ".tmp.";

std::string temp_suffix(long pid) {
  return std::string(kTempMark) + std::to_string(pid);
}

// The process that named a temporary "NAME.tmp.PID", when the name has that form.
std::optional<long> temp_owner(std::string_view file) {
  const size_t mark = file.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view digits = file.substr(mark + kTempMark.size());
  long pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0)
    return std::nullopt;
  return pid;
}

// There, but this process may not open it for reading.
bool present_but_unreadable(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // errno is read before fd is destroyed, so it still belongs to open().
  return fd.get() < 0 && (errno == EACCES || errno == EPERM);
}

// A steady clock, so setting the system time neither stretches nor cuts the retry wait. Only
// differences between readings mean anything.
double steady_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Writes the whole content and makes it durable; returns 0 or the errno that stopped it.
int write_durably(const fs::path& path, std::string_view content) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return errno;
  while (!content.empty()) {
    const ssize_t n = ::write(fd.get(), content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // write() may take only part of the content; the rest goes in the next round.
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
  // An unset, empty or relative XDG_DATA_HOME falls through to HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pelmaxo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "pelmaxo";
  return fs::path(".") / "pelmaxo-save";
}

SaveFolder::SaveFolder(fs::path dir) : dir_(std::move(dir)), clock_(steady_ms) {
  remove_stale_temporaries();
}

void SaveFolder::remove_stale_temporaries() const {
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::optional<long> pid = temp_owner(file);
    if (!pid || !valid_name(file.substr(0, file.rfind(kTempMark)))) continue;
    // A live process may be between its write and its rename.
    if (*pid == long(::getpid()) || ::kill(pid_t(*pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code remove_ec;
    if (it->is_regular_file(remove_ec)) fs::remove(it->path(), remove_ec);
  }
}

void SaveFolder::keep_in_memory(std::string_view name) {
  if (!kept_.contains(name)) kept_.emplace(name);
}

bool SaveFolder::exists(std::string_view name) const {
  if (!valid_name(name)) return false;
  // A remembered entry decides without touching the disk; an empty optional there means the file
  // was found missing or unreadable.
  if (auto m = memory_.find(name); m != memory_.end()) return m->second.has_value();
  std::error_code ec;
  return fs::is_regular_file(dir_ / name, ec);
}

std::optional<std::string> SaveFolder::read(std::string_view name) const {
  if (!valid_name(name)) return std::nullopt;
  if (!kept_.contains(name)) return read_disk(name);
  auto m = memory_.find(name);
  // Absence is remembered as well, so a missing kept file is not looked for again until a write
  // succeeds or the memory is cleared.
  if (m == memory_.end()) m = memory_.emplace(std::string(name), read_disk(name)).first;
  return m->second;
}

std::optional<std::string> SaveFolder::read_disk(std::string_view name) const {
  // O_NONBLOCK so a FIFO left in the folder cannot hang the game; it fails S_ISREG below.
  Fd fd(::open((dir_ / name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // The checks are made on the open descriptor, so they describe the very file that is then read.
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

Saved SaveFolder::write(std::string_view name, std::string_view content) {
  if (!valid_name(name)) return {Saved::kFailed};
  const double now = clock_();
  if (auto f = failures_.find(name); f != failures_.end()) {
    // If "a" failed at 5000 ms, "b" is held at 5400 and tried at 6000, while "a" stays held
    // however long it waits. A held write leaves the recorded time alone, so constant calls do not
    // postpone the retry.
    if (f->second.content == content || now - f->second.at_ms < kRetryMs) return {Saved::kHeld};
  }
  const std::string key(name);
  const Saved saved = try_write(key, content);
  if (saved) {
    failures_.erase(key);
    // Memory follows the disk: a failed write leaves the kept content as it was.
    if (kept_.contains(key)) memory_[key] = std::string(content);
  } else {
    failures_[key] = {std::string(content), now};
  }
  return saved;
}

namespace {
// Built on first use and shared by every SaveFolder.
std::function<void()>& after_write() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SaveFolder::set_after_write(std::function<void()> hook) {
  after_write() = std::move(hook);
}

void SaveFolder::written_elsewhere() {
  if (after_write()) after_write()();
}

Saved SaveFolder::try_write(const std::string& name, std::string_view content) {
  const fs::path target = dir_ / name;
  if (present_but_unreadable(target)) {
    if (!std::exchange(warned_unreadable_, true))
      std::fprintf(stderr, "pelmaxo: cannot read %s; it is kept as it is and not saved over\n",
                   target.c_str());
    return {Saved::kFailed};
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    warn_once(ec.message());
    return {Saved::kFailed};
  }
  fs::path temp = target;
  // The temporary sits beside its target, so the rename stays within one folder. The process
  // number keeps two running games off each other's temporaries and lets remove_stale_temporaries
  // find the owner.
  temp += temp_suffix(long(::getpid()));
  int err = write_durably(temp, content);
  if (err == 0) {
    // Reached only once the content is synced; renaming earlier could leave the target's name on
    // incomplete data after a crash.
    fs::rename(temp, target, ec);
    err = ec.value();
  }
  if (err != 0) {
    // err already holds the cause, so ec can be reused here.
    fs::remove(temp, ec);
  } else {
    err = sync_folder(dir_);
  }
  if (err != 0) {
    warn_once(std::generic_category().message(err));
    return {Saved::kFailed};
  }
  written_elsewhere();
  return {Saved::kWritten};
}

void SaveFolder::warn_once(const std::string& what) {
  if (std::exchange(warned_, true)) return;
  std::fprintf(stderr, "pelmaxo: cannot save in %s: %s; progress will not be kept\n", dir_.c_str(),
               what.c_str());
}

}  // namespace pel
