// Writes every game sound to DIR/NAME.wav (16-bit stereo PCM: a loop's own two channels, an
// effect alike on both) and each music loop twice in a row to NAME_x2.wav, to check the seam
// by ear and with sox, and prints each sound's length, peak, loudness, the step across its
// loop point and how alike its two channels are (+1 mono).
//   pelmaxo_sound_dump DIR
// Built with the project (CMake target pelmaxo_sound_dump); DIR is made if it is missing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/sounds/sounds.h"
#include "runtime/audio/wav_file.h"

namespace {

// The two channels, `repeats` times over.
bool write_wav(const std::filesystem::path& path, const std::vector<float>& left,
               const std::vector<float>& right, int repeats) {
  auto wav = pel::WavFile::create(path.string());
  if (!wav) return false;
  std::vector<float> stereo(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    stereo[2 * i] = left[i];
    stereo[2 * i + 1] = right[i];
  }
  for (int r = 0; r < repeats; ++r) wav->append(stereo.data(), int(left.size()));
  return wav->finish();
}

// Pearson correlation of the two channels: +1 mono, 0 two unrelated sides.
double correlation(const std::vector<float>& left, const std::vector<float>& right) {
  double ml = 0, mr = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    ml += left[i];
    mr += right[i];
  }
  ml /= double(std::max<size_t>(1, left.size()));
  mr /= double(std::max<size_t>(1, left.size()));
  double lr = 0, ll = 0, rr = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    const double a = left[i] - ml, b = right[i] - mr;
    lr += a * b;
    ll += a * a;
    rr += b * b;
  }
  return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pelmaxo_sound_dump DIR\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "pelmaxo_sound_dump: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  pel::SoundBank bank;
  auto start = std::chrono::steady_clock::now();
  pel::art::make_sounds(bank);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  size_t music = 0;
  std::printf("%-14s %8s %7s %7s %9s %9s %10s %10s %10s %6s\n", "name", "seconds", "peak", "rms",
              "first", "last", "join jump", "body p99", "body max", "l/r");
  for (int id = 0; id < bank.size(); ++id) {
    const pel::SoundData& s = *bank.get(id);
    std::vector<float> x(s.samples.size());
    std::transform(s.samples.begin(), s.samples.end(), x.begin(), pel::decode_sample);
    std::vector<float> right = x;
    if (s.right.size() == s.samples.size())
      std::transform(s.right.begin(), s.right.end(), right.begin(), pel::decode_sample);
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
    std::printf("%-14s %8.3f %7.3f %7.4f %9.5f %9.5f %10.4f %10.4f %10.4f %+6.2f\n", s.name.c_str(),
                double(x.size()) / pel::kSampleRate, double(peak),
                std::sqrt(sum / double(x.size())), double(x.front()), double(x.back()),
                double(join), double(jumps.empty() ? 0 : jumps[jumps.size() * 99 / 100]),
                double(jumps.empty() ? 0 : jumps.back()), correlation(x, right));
    if (!write_wav(dir / (s.name + ".wav"), x, right, 1) ||
        (loop && !write_wav(dir / (s.name + "_x2.wav"), x, right, 2))) {
      std::fprintf(stderr, "pelmaxo_sound_dump: cannot write %s into %s\n", s.name.c_str(),
                   argv[1]);
      return 1;
    }
  }
  std::printf("make_sounds: %.1f ms, music %zu samples\n", ms, music);
  return 0;
}
