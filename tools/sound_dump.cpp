// Writes every game sound to /tmp/sounds/NAME.wav (16-bit mono PCM) and each music loop twice
// in a row to NAME_x2.wav, to check the seam by ear and with sox. Not part of the build; from
// the project root: g++ -std=c++20 -O2 -Isrc tools/sound_dump.cpp src/art/sounds/*.cpp
// src/runtime/banks.cpp -o /tmp/sound_dump
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"

namespace {

void put_u32(std::FILE* f, uint32_t v) {
  for (int i = 0; i < 4; ++i) std::fputc(int((v >> (8 * i)) & 0xff), f);
}
void put_u16(std::FILE* f, uint16_t v) {
  std::fputc(v & 0xff, f);
  std::fputc(v >> 8, f);
}

bool write_wav(const std::string& path, const std::vector<float>& samples, int repeats) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = uint32_t(samples.size() * size_t(repeats) * 2);
  std::fwrite("RIFF", 1, 4, f);
  put_u32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put_u32(f, 16);
  put_u16(f, 1);  // PCM
  put_u16(f, 1);  // mono
  put_u32(f, pel::kSampleRate);
  put_u32(f, pel::kSampleRate * 2);
  put_u16(f, 2);
  put_u16(f, 16);
  std::fwrite("data", 1, 4, f);
  put_u32(f, bytes);
  for (int r = 0; r < repeats; ++r)
    for (float v : samples) {
      float c = std::fmax(-1.0f, std::fmin(1.0f, v));
      put_u16(f, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
  return std::fclose(f) == 0;
}

}  // namespace

int main() {
  pel::SoundBank bank;
  auto start = std::chrono::steady_clock::now();
  pel::art::make_sounds(bank);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::create_directories("/tmp/sounds");
  size_t music = 0;
  std::printf("%-14s %8s %7s %7s %9s %9s %10s %10s %10s\n", "name", "seconds", "peak", "rms",
              "first", "last", "join jump", "body p99", "body max");
  for (int id = 0; id < bank.size(); ++id) {
    const pel::SoundData& s = *bank.get(id);
    const auto& x = s.samples;
    float peak = 0;
    double sum = 0;
    std::vector<float> jumps;
    for (size_t i = 0; i < x.size(); ++i) {
      peak = std::fmax(peak, std::fabs(x[i]));
      sum += double(x[i]) * x[i];
      if (i > 0) jumps.push_back(std::fabs(x[i] - x[i - 1]));
    }
    std::sort(jumps.begin(), jumps.end());
    const bool loop = s.name == "menu" || s.name.rfind("gameplay", 0) == 0;
    // Played twice in a row, the step across the join, against the steps within one pass.
    const float join = std::fabs(x.front() - x.back());
    if (loop) music += x.size();
    std::printf("%-14s %8.3f %7.3f %7.4f %9.5f %9.5f %10.4f %10.4f %10.4f\n", s.name.c_str(),
                double(x.size()) / pel::kSampleRate, double(peak),
                std::sqrt(sum / double(x.size())), double(x.front()), double(x.back()),
                double(join), double(jumps.empty() ? 0 : jumps[jumps.size() * 99 / 100]),
                double(jumps.empty() ? 0 : jumps.back()));
    write_wav("/tmp/sounds/" + s.name + ".wav", x, 1);
    if (loop) write_wav("/tmp/sounds/" + s.name + "_x2.wav", x, 2);
  }
  std::printf("make_sounds: %.1f ms, music %zu samples\n", ms, music);
  return 0;
}
