#include "runtime/mapped_samples.h"

#include <algorithm>
#include <bit>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define PEL_MAPS_FILES 1
#endif

namespace pel {

namespace {
#ifdef PEL_MAPS_FILES
// Pages are let go of and asked for in steps of this many samples (128 KB of a channel): a few
// system calls a second.
constexpr size_t kStep = 64 * 1024;

size_t page_size() {
  static const size_t size = size_t(::sysconf(_SC_PAGESIZE));
  return size;
}
#endif
}  // namespace

std::shared_ptr<const MappedSamples> MappedSamples::map(const std::string& path, uint64_t at,
                                                        size_t samples) {
#ifdef PEL_MAPS_FILES
  if (std::endian::native != std::endian::little || samples == 0 || at % sizeof(Sample) != 0)
    return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const uint64_t from = at - at % page_size();
  const size_t size = size_t(at - from) + 2 * samples * sizeof(Sample);
  struct stat st {};
  void* mapping = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && at + 2 * samples * sizeof(Sample) <= uint64_t(st.st_size))
    mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, off_t(from));
  ::close(fd);  // the mapping keeps the file
  if (mapping == MAP_FAILED) return nullptr;
  std::shared_ptr<MappedSamples> out(new MappedSamples);
  out->mapping_ = mapping;
  out->mapping_size_ = size;
  out->base_ = reinterpret_cast<const Sample*>(static_cast<const uint8_t*>(mapping) + (at - from));
  out->samples_ = samples;
  // The start of both channels, asked for now: the loop's first notes play at once.
  out->played_to(0);
  return out;
#else
  (void)path;
  (void)at;
  (void)samples;
  return nullptr;
#endif
}

MappedSamples::~MappedSamples() {
#ifdef PEL_MAPS_FILES
  if (mapping_) ::munmap(mapping_, mapping_size_);
#endif
}

void MappedSamples::played_to(size_t pos) const {
#ifdef PEL_MAPS_FILES
  // Whole pages of [from, to) samples of both channels, told `advice`.
  auto advise = [this](size_t from, size_t to, int advice) {
    to = std::min(to, samples_);
    if (from >= to) return;
    const uintptr_t page = page_size();
    for (const Sample* channel : {base_, base_ + samples_}) {
      uintptr_t a = reinterpret_cast<uintptr_t>(channel + from);
      uintptr_t b = reinterpret_cast<uintptr_t>(channel + to);
      // Only pages wholly inside: the neighbours hold the other channel or other data.
      a = (a + page - 1) / page * page;
      b = b / page * page;
      if (a < b) ::madvise(reinterpret_cast<void*>(a), b - a, advice);
    }
  };
  size_t let_go = let_go_to_.load(std::memory_order_relaxed);
  if (pos < let_go) {  // round to the start: the tail goes, then the start again
    advise(let_go, samples_, MADV_DONTNEED);
    let_go = 0;
    let_go_to_.store(0, std::memory_order_relaxed);
  }
  if (pos == 0) {
    advise(0, kStep * 2, MADV_WILLNEED);
    return;
  }
  if (pos < let_go + kStep) return;
  const size_t to = pos - pos % kStep;
  advise(let_go, to, MADV_DONTNEED);
  advise(to + kStep, to + 2 * kStep, MADV_WILLNEED);
  if (to + 2 * kStep >= samples_) advise(0, kStep, MADV_WILLNEED);  // a loop goes round
  let_go_to_.store(to, std::memory_order_relaxed);
#else
  (void)pos;
#endif
}

}  // namespace pel
