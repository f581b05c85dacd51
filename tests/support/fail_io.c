// An LD_PRELOAD shim that fails one call to the disk: the FAIL_IO_NTH-th (from 1) call of
// write, pwrite, pwrite64, fsync, fdatasync, rename, renameat or renameat2 on a file under
// FAIL_IO_DIR returns -1 with errno FAIL_IO_ERRNO (EIO or ENOSPC; a number also serves).
// Calls on other files pass untouched and are not counted. With FAIL_IO_LOG set, the failed
// call is told there. Built and used by scripts/faults.sh.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static atomic_long calls;

static const char* dir(void) {
  static char resolved[PATH_MAX];
  static atomic_int state;  // 0 unread, 1 set, 2 none
  if (atomic_load(&state) == 0) {
    const char* d = getenv("FAIL_IO_DIR");
    int s = 2;
    if (d && realpath(d, resolved)) s = 1;
    atomic_store(&state, s);
  }
  return atomic_load(&state) == 1 ? resolved : NULL;
}

static int under_dir(const char* path) {
  const char* d = dir();
  if (!d || !path) return 0;
  const size_t n = strlen(d);
  return strncmp(path, d, n) == 0 && (path[n] == '/' || path[n] == 0);
}

static int fd_under_dir(int fd) {
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = 0;
  return under_dir(path);
}

// Relative names are taken from the working folder.
static int path_under_dir(int at, const char* path) {
  if (!path) return 0;
  if (path[0] == '/') return under_dir(path);
  char base[PATH_MAX], full[PATH_MAX * 2];
  if (at == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) return 0;
  } else {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", at);
    const ssize_t n = readlink(link, base, sizeof base - 1);
    if (n <= 0) return 0;
    base[n] = 0;
  }
  snprintf(full, sizeof full, "%s/%s", base, path);
  return under_dir(full);
}

static void tell(const char* what, const char* name) {
  const char* log = getenv("FAIL_IO_LOG");
  if (!log) return;
  static ssize_t (*real_write)(int, const void*, size_t);
  if (!real_write) real_write = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  char line[PATH_MAX + 128];
  const int n = snprintf(line, sizeof line, "failed call %ld: %s %s\n", atomic_load(&calls), what,
                         name ? name : "");
  if (n > 0) real_write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
  close(fd);
}

// Counts a call that touches the folder; true when this one is to fail (errno set).
static int fails(int touches, const char* what, const char* name) {
  if (!touches) return 0;
  const char* nth = getenv("FAIL_IO_NTH");
  const long at = atomic_fetch_add(&calls, 1) + 1;
  if (!nth || atol(nth) != at) return 0;
  const char* e = getenv("FAIL_IO_ERRNO");
  int code = EIO;
  if (e && strcmp(e, "ENOSPC") == 0) code = ENOSPC;
  else if (e && atoi(e) > 0) code = atoi(e);
  tell(what, name);
  errno = code;
  return 1;
}

#define REAL(ret, name, ...)                                 \
  static ret (*real)(__VA_ARGS__);                           \
  if (!real) real = (ret (*)(__VA_ARGS__))dlsym(RTLD_NEXT, name)

ssize_t write(int fd, const void* buf, size_t n) {
  REAL(ssize_t, "write", int, const void*, size_t);
  if (fd > 2 && fails(fd_under_dir(fd), "write", NULL)) return -1;
  return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  REAL(ssize_t, "pwrite", int, const void*, size_t, off_t);
  if (fails(fd_under_dir(fd), "pwrite", NULL)) return -1;
  return real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  REAL(ssize_t, "pwrite64", int, const void*, size_t, off_t);
  if (fails(fd_under_dir(fd), "pwrite64", NULL)) return -1;
  return real(fd, buf, n, at);
}

int fsync(int fd) {
  REAL(int, "fsync", int);
  if (fails(fd_under_dir(fd), "fsync", NULL)) return -1;
  return real(fd);
}

int fdatasync(int fd) {
  REAL(int, "fdatasync", int);
  if (fails(fd_under_dir(fd), "fdatasync", NULL)) return -1;
  return real(fd);
}

int rename(const char* from, const char* to) {
  REAL(int, "rename", const char*, const char*);
  if (fails(path_under_dir(AT_FDCWD, from) || path_under_dir(AT_FDCWD, to), "rename", to))
    return -1;
  return real(from, to);
}

int renameat(int fa, const char* from, int ta, const char* to) {
  REAL(int, "renameat", int, const char*, int, const char*);
  if (fails(path_under_dir(fa, from) || path_under_dir(ta, to), "renameat", to)) return -1;
  return real(fa, from, ta, to);
}

int renameat2(int fa, const char* from, int ta, const char* to, unsigned flags) {
  REAL(int, "renameat2", int, const char*, int, const char*, unsigned);
  if (fails(path_under_dir(fa, from) || path_under_dir(ta, to), "renameat2", to)) return -1;
  return real(fa, from, ta, to, flags);
}
