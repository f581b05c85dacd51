/*
 * Spreads one seed over the generator's four state words and maps raw draws onto whole-number
 * ranges.
 */
#include "runtime/random.h"

namespace pel {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::set_seed(uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

int Random::irange(int lo, int hi) {
  if (hi < lo) {
    int t = lo;
    lo = hi;
    hi = t;
  }
  // Widened before subtracting, as hi - lo can overflow int; 3 to 7 gives 5.
  const uint64_t span = uint64_t(int64_t(hi) - lo) + 1;
  return int(int64_t(lo) + int64_t(next_u64() % span));
}

}  // namespace pel
