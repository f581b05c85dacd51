// Reads a file from outside the game (a settings file, an input script) without letting it
// stall or flood the run: only a regular file is read, it is opened without blocking so a
// FIFO or a device never waits for a writer, and reading stops past a bound.
#pragma once

#include <cstddef>
#include <string>

namespace pel {

struct RegularFile {
  enum class Status {
    kRead,
    kMissing,  // nothing at the path (a dangling link too)
    kFolder,
    kNotRegular,  // a FIFO, a socket or a device, left unread
    kTooLong,     // longer than the bound; what was read is dropped
    kUnreadable,  // no permission, or an error while reading
  } status = Status::kUnreadable;
  std::string text;  // the whole file when kRead
};

RegularFile read_regular_file(const std::string& path, size_t max_bytes);

// "is a folder", "is not a regular file (a pipe, a socket or a device)", ... for a message
// that names the file first; empty for kRead.
std::string describe_failure(const RegularFile& file, size_t max_bytes);

// 64 MB, 64 KB or 100 bytes: a bound as a person would write it.
std::string size_text(size_t bytes);

}  // namespace pel
