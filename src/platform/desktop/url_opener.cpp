/*
 * Each address gets a child process of its own, whose pid is kept until a later open or the
 * destructor finds it finished; no call waits for one.
 */
#include "platform/desktop/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace pel {

UrlOpener::~UrlOpener() {
  reap();
}

void UrlOpener::reap() {
  // WNOHANG makes waitpid give 0 while the child still runs, so only running ones stay listed.
  std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool UrlOpener::open(const std::string& url, std::string* error) {
  reap();
  std::string program = program_, address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    *error = "cannot start " + program_ + ": " + std::strerror(rc);
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace pel
