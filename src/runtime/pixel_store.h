// A scratch file for the packed pixels a window has not drawn yet. A window paints every room's
// pictures as it starts, and the room being played draws few of the others: parked on disk they
// wait in the system's file cache, which it can let go, not in the process. The file has no
// name and goes with the process.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pel {

class PixelStore;

// Where a frame's packed bytes are, and in which store; size 0: nothing is kept there.
struct StoredPixels {
  uint64_t at = 0;
  size_t size = 0;
  const PixelStore* store = nullptr;
};

class PixelStore {
 public:
  PixelStore() = default;  // keeps nothing until opened
  ~PixelStore();
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  // Opens the scratch file in `folder`, made (for this user alone) if missing. False if it
  // cannot be, or the store is open already; nothing is kept then, and packing stays in memory.
  bool open(const std::string& folder);
  // Opens it in `folder` when pixels are first put, on the painter that puts them, off the
  // thread that asks (which a window's first frame waits for). Call before anything is put.
  void open_when_used(std::string folder) { folder_ = std::move(folder); }
  // Opens a file written before, to read from only (an art pack); puts fail. False if it
  // cannot be opened, or the store is open already.
  bool open_to_read(const std::string& path);
  bool is_open() const { return fd_.load(std::memory_order_acquire) >= 0; }
  // Opened to read only: the bytes stay as long as the store, whatever lets go of them.
  bool read_only() const { return read_only_; }
  // Writes the parts one after another; any thread may put and get at once. Size 0 when the
  // store is closed or the write failed (a full disk): the caller keeps the bytes itself.
  StoredPixels put(std::span<const std::span<const uint8_t>> parts);
  // The bytes put there; false (out empty) if they cannot be read back.
  bool get(StoredPixels where, std::vector<uint8_t>& out) const;

 private:
  bool adopt(int fd);  // takes the file on, unless the store is open already

  std::string folder_;
  std::once_flag opening_;
  std::atomic<int> fd_{-1};
  std::atomic<uint64_t> end_{0};
  bool read_only_ = false;
};

// The store packing parks pixels in: closed unless a window opens it.
PixelStore& pixel_store();

// The folder for the game's scratch files: $XDG_CACHE_HOME/pelmaxo, else ~/.cache/pelmaxo; empty
// when neither is known.
std::string scratch_folder();

}  // namespace pel
