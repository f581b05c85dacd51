// Opens a web address with the desktop's opener program (xdg-open), started directly with
// the address as its one argument: no shell ever reads the address.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pel {

class UrlOpener {
 public:
  explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  // Collects the children that have finished; the rest are left to finish on their own.
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Starts the program (looked up on PATH) and returns at once. False, with *error set,
  // when it cannot start.
  bool open(const std::string& url, std::string* error);

 private:
  void reap();

  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace pel
