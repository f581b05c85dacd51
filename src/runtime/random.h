// The game's one seeded random generator (xoshiro256**), identical on every platform,
// so a seed and an input script replay exactly.
#pragma once

#include <cstdint>

namespace pel {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { set_seed(seed); }
  void set_seed(uint64_t seed);
  // Inline: particles alone take thousands of draws a frame.
  uint64_t next_u64() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  // Uniform in [0, 1).
  double unit() { return double(next_u64() >> 11) * 0x1.0p-53; }
  // Uniform real in [0, n).
  double random(double n) { return unit() * n; }
  // Uniform real in [lo, hi).
  double range(double lo, double hi) { return lo + unit() * (hi - lo); }
  // Uniform whole number from lo to hi inclusive (either order).
  int irange(int lo, int hi);
  // One chance in n: true with probability 1/n, always true for n <= 1.
  bool chance(double n) { return n <= 1 || unit() * n < 1.0; }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4] = {};
};

}  // namespace pel
