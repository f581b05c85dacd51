// A disk that fails on cue, for the leaderboard file: an SQLite VFS over the system's own,
// made the default for the whole test program the first time a test asks for it. It passes
// every call through until armed; then it fails chosen calls with an I/O error or a full disk.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace pel::testing {

class FaultVfs {
 public:
  // The kinds of call that can fail.
  enum Op { kRead = 1, kWrite = 2, kSync = 4, kShm = 8, kTruncate = 16, kAll = 31 };
  enum class Fault { kIo, kFull };

  // Fails the `nth` call (from 0) among `ops` from now on, or every one with `nth` -1.
  void arm(int ops, int nth, Fault fault) {
    ops_ = ops;
    fault_ = fault;
    seen_ = 0;
    nth_ = nth;
    armed_ = true;
  }
  void heal() { armed_ = false; }
  // Calls among the armed kinds since arm().
  int seen() const { return seen_; }

  static FaultVfs& get() {
    static FaultVfs vfs;
    return vfs;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, stored right after this one
  };

  FaultVfs() {
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "pelmaxo-faults";
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    methods_.iVersion = 3;
    methods_.xClose = [](sqlite3_file* f) {
      sqlite3_file* real = real_of(f);
      return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    };
    methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
      if (int rc = get().fails(kRead)) return rc;
      return real_of(f)->pMethods->xRead(real_of(f), buf, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
      if (int rc = get().fails(kWrite)) return rc;
      return real_of(f)->pMethods->xWrite(real_of(f), buf, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      if (int rc = get().fails(kTruncate)) return rc;
      return real_of(f)->pMethods->xTruncate(real_of(f), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      if (int rc = get().fails(kSync)) return rc;
      return real_of(f)->pMethods->xSync(real_of(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real_of(f)->pMethods->xFileSize(real_of(f), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) {
      return real_of(f)->pMethods->xLock(real_of(f), l);
    };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return real_of(f)->pMethods->xUnlock(real_of(f), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) {
      return real_of(f)->pMethods->xSectorSize(real_of(f));
    };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      if (int rc = get().fails(kShm)) return rc;
      return real_of(f)->pMethods->xShmMap(real_of(f), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
      return real_of(f)->pMethods->xShmLock(real_of(f), at, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int drop) {
      return real_of(f)->pMethods->xShmUnmap(real_of(f), drop);
    };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
      return real_of(f)->pMethods->xFetch(real_of(f), at, n, out);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return real_of(f)->pMethods->xUnfetch(real_of(f), at, p);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }

  static sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    FaultVfs& self = get();
    File* file = reinterpret_cast<File*>(f);
    std::memset(file, 0, sizeof(File));
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = self.real_->xOpen(self.real_, name, file->real, flags, out);
    // The methods are set even on failure: SQLite closes what xOpen filled in.
    file->base.pMethods = file->real->pMethods ? &self.methods_ : nullptr;
    return rc;
  }

  int fails(Op op) {
    if (!armed_ || !(ops_ & op)) return SQLITE_OK;
    const int at = seen_++;
    if (nth_ >= 0 && at != nth_) return SQLITE_OK;
    if (fault_ == Fault::kFull && (op == kWrite || op == kTruncate)) return SQLITE_FULL;
    switch (op) {
      case kRead:
        return SQLITE_IOERR_READ;
      case kWrite:
        return SQLITE_IOERR_WRITE;
      case kSync:
        return SQLITE_IOERR_FSYNC;
      case kShm:
        return SQLITE_IOERR_SHMMAP;
      default:
        return SQLITE_IOERR_TRUNCATE;
    }
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::atomic<bool> armed_{false};
  std::atomic<int> ops_{0}, nth_{0}, seen_{0};
  std::atomic<Fault> fault_{Fault::kIo};
};

}  // namespace pel::testing
