#include "runtime/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pel {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

RegularFile read_regular_file(const std::string& path, size_t max_bytes) {
  RegularFile out;
  using Status = RegularFile::Status;
  // O_NONBLOCK makes opening a FIFO return at once, writer or not; the type is checked on
  // what was opened, so nothing can be swapped in between.
  const Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) {
    out.status = errno == ENOENT || errno == ENOTDIR ? Status::kMissing : Status::kUnreadable;
    return out;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return out;
  if (S_ISDIR(st.st_mode)) {
    out.status = Status::kFolder;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = Status::kNotRegular;
    return out;
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.text.clear();
      return out;
    }
    if (n == 0) break;
    // A regular file can still grow while it is read: the bound holds on what is read.
    if (size_t(n) > max_bytes - out.text.size()) {
      out.text.clear();
      out.status = Status::kTooLong;
      return out;
    }
    out.text.append(chunk, size_t(n));
  }
  out.status = Status::kRead;
  return out;
}

std::string describe_failure(const RegularFile& file, size_t max_bytes) {
  using Status = RegularFile::Status;
  switch (file.status) {
    case Status::kRead:
      return "";
    case Status::kMissing:
      return "does not exist";
    case Status::kFolder:
      return "is a folder";
    case Status::kNotRegular:
      return "is not a regular file (a pipe, a socket or a device)";
    case Status::kTooLong:
      return "is longer than " + size_text(max_bytes);
    case Status::kUnreadable:
      break;
  }
  return "cannot be read";
}

std::string size_text(size_t bytes) {
  constexpr size_t kKb = 1024, kMb = kKb * 1024;
  if (bytes > 0 && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  if (bytes > 0 && bytes % kKb == 0) return std::to_string(bytes / kKb) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace pel
