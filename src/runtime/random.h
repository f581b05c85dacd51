// The game's one seeded random generator (xoshiro256**), identical on every platform,
// so a seed and an input script replay exactly.
#pragma once

#include <cstdint>

namespace pel {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { set_seed(seed); }
  void set_seed(uint64_t seed);
  uint64_t next_u64();
  // Uniform in [0, 1).
  double unit();
  // Uniform real in [0, n).
  double random(double n) { return unit() * n; }
  // Uniform real in [lo, hi).
  double range(double lo, double hi) { return lo + unit() * (hi - lo); }
  // Uniform whole number from lo to hi inclusive (either order).
  int irange(int lo, int hi);
  // One chance in n: true with probability 1/n, always true for n <= 1.
  bool chance(double n) { return n <= 1 || unit() * n < 1.0; }

 private:
  uint64_t s_[4] = {};
};

}  // namespace pel
