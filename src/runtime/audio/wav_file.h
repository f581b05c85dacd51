// A 16-bit stereo WAV file at the mixer's rate, written as the mix goes, so a headless run's
// sound can be measured like its pictures.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace pel {

class WavFile {
 public:
  // Nothing when the file cannot be created.
  static std::unique_ptr<WavFile> create(const std::string& path);
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Interleaved stereo floats in [-1, 1].
  void append(const float* stereo, int frames);
  // Writes the sizes into the header and closes; false when anything failed to reach the file.
  bool finish();

 private:
  explicit WavFile(std::FILE* f) : f_(f) {}
  void write_header();

  std::FILE* f_;
  unsigned long long frames_ = 0;
  bool ok_ = true;
};

}  // namespace pel
