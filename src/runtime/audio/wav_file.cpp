/*
 * Streams float stereo to disk as 16-bit PCM. create writes a header with zero sizes to hold its
 * place, append converts and counts frames, and finish seeks back and writes the header again with
 * the real sizes. A failed write sticks in ok_, so later writes are skipped and finish returns
 * false.
 */
#include "runtime/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/sound_data.h"

namespace pel {

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
void put_tag(std::vector<uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;

}  // namespace

std::unique_ptr<WavFile> WavFile::create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::unique_ptr<WavFile> wav(new WavFile(f));
  wav->write_header();
  return wav;
}

WavFile::~WavFile() {
  if (f_) std::fclose(f_);
}

void WavFile::write_header() {
  const uint64_t data = frames_ * kBytesPerFrame;
  // The cap leaves room for the 36 header bytes in the RIFF size, so 36 + data32 tops out at
  // 0xffffffff instead of wrapping.
  const uint32_t data32 = uint32_t(std::min<uint64_t>(data, 0xffffffffu - 36));
  std::vector<uint8_t> h;
  put_tag(h, "RIFF");
  put32(h, 36 + data32);
  put_tag(h, "WAVE");
  put_tag(h, "fmt ");
  put32(h, 16);
  put16(h, 1);  // integer PCM
  put16(h, kChannels);
  put32(h, kSampleRate);
  put32(h, kSampleRate * kBytesPerFrame);
  put16(h, kBytesPerFrame);
  put16(h, 16);
  put_tag(h, "data");
  put32(h, data32);
  ok_ = ok_ && std::fwrite(h.data(), 1, h.size(), f_) == h.size();
}

void WavFile::append(const float* stereo, int frames) {
  if (!f_ || frames <= 0) return;
  std::vector<uint8_t> b;
  b.reserve(size_t(frames) * kBytesPerFrame);
  for (int i = 0; i < frames * kChannels; ++i) {
    const float v = std::isnan(stereo[i]) ? 0.f : std::clamp(stereo[i], -1.f, 1.f);
    // 1.0 becomes 32767 and -1.0 becomes -32767, both within int16; 0.5 gives 16383.5, which
    // rounds to 16384.
    put16(b, uint16_t(int16_t(std::lround(v * 32767.f))));
  }
  ok_ = ok_ && std::fwrite(b.data(), 1, b.size(), f_) == b.size();
  frames_ += uint64_t(frames);
}

bool WavFile::finish() {
  if (!f_) return false;
  ok_ = ok_ && std::fseek(f_, 0, SEEK_SET) == 0;
  if (ok_) write_header();
  // fclose flushes what is still buffered, so its result counts too. Clearing f_ keeps the
  // destructor from closing twice.
  const bool closed = std::fclose(std::exchange(f_, nullptr)) == 0;
  return ok_ && closed;
}

}  // namespace pel
