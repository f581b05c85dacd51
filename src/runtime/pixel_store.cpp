#include "runtime/pixel_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pel {

namespace fs = std::filesystem;

namespace {

// A file in `folder` that no name reaches: made unnamed where the system can, else named and
// unlinked at once.
int unnamed_file(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = folder + "/pixels-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

bool write_all(int fd, const uint8_t* bytes, size_t size, uint64_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
    at += uint64_t(n);
  }
  return true;
}

}  // namespace

PixelStore::~PixelStore() {
  const int fd = fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

bool PixelStore::open(const std::string& folder) {
  if (folder.empty() || is_open()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) return false;
  return adopt(unnamed_file(folder));
}

bool PixelStore::open_to_read(const std::string& path) {
  if (path.empty() || is_open()) return false;
  if (!adopt(::open(path.c_str(), O_RDONLY | O_CLOEXEC))) return false;
  read_only_ = true;  // before the store hands out a single frame
  return true;
}

bool PixelStore::adopt(int fd) {
  if (fd < 0) return false;
  int closed = -1;
  if (!fd_.compare_exchange_strong(closed, fd, std::memory_order_acq_rel)) {
    ::close(fd);
    return false;
  }
  return true;
}

StoredPixels PixelStore::put(std::span<const std::span<const uint8_t>> parts) {
  if (!folder_.empty()) std::call_once(opening_, [this] { open(folder_); });
  const int fd = fd_.load(std::memory_order_acquire);
  size_t size = 0;
  for (std::span<const uint8_t> p : parts) size += p.size();
  if (fd < 0 || size == 0) return {};
  // Each put has its own stretch of the file, so writers never wait for each other. A failed
  // write leaves its stretch unused.
  const uint64_t at = end_.fetch_add(size, std::memory_order_relaxed);
  uint64_t to = at;
  for (std::span<const uint8_t> p : parts) {
    if (!write_all(fd, p.data(), p.size(), to)) return {};
    to += p.size();
  }
  return {at, size, this};
}

bool PixelStore::get(StoredPixels where, std::vector<uint8_t>& out) const {
  out.clear();
  const int fd = fd_.load(std::memory_order_acquire);
  if (fd < 0 || where.size == 0) return false;
  out.resize(where.size);
  size_t got = 0;
  while (got < where.size) {
    const ssize_t n = ::pread(fd, out.data() + got, where.size - got, off_t(where.at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      out.clear();
      return false;
    }
    got += size_t(n);
  }
  return true;
}

PixelStore& pixel_store() {
  // Never destroyed: painters may still be putting pixels as the process ends, and a file closed
  // under them could hand its number to another file.
  static PixelStore* store = new PixelStore;
  return *store;
}

std::string scratch_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "pelmaxo").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return (fs::path(home) / ".cache" / "pelmaxo").string();
  return {};
}

}  // namespace pel
