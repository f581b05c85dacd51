#include "runtime/fmath.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace pel::fmath {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;  // pi - kPi
constexpr double kHalfPi = 1.57079632679489655800e+00;

// The web build's standard library has no bit_cast.
uint64_t bits_of(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

double from_bits(uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// Rounds to the nearest whole number (ties to even) for |v| < 2^51: the sum drops the fraction.
double nearest(double v) {
  constexpr double kShift = 0x1.8p52;
  return (v + kShift) - kShift;
}

double copy_sign(double magnitude, double sign) {
  return std::signbit(sign) ? -magnitude : magnitude;
}

// 2^k for k from -1022 to 1023.
double two_to(int k) {
  return from_bits(uint64_t(k + 1023) << 52);
}

// x * 2^k for any k a result can need, in two steps so neither factor leaves the normal range.
double scale(double x, int k) {
  if (k >= -1022 && k <= 1023) return x * two_to(k);
  const int half = k / 2;
  return x * two_to(half) * two_to(k - half);
}

// sin and cos on [-pi/4, pi/4]: minimax polynomials.
double sin_kernel(double r) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = r * r;
  return r + z * r * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
}

double cos_kernel(double r) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = r * r;
  const double p = z * z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double hz = 0.5 * z;
  const double w = 1 - hz;
  return w + (((1 - w) - hz) + p);  // keeps the bits 1 - z/2 rounds away
}

// x = n * pi/2 + r, |r| <= pi/4 (a little more for huge x); returns n mod 4.
int reduce(double x, double* r) {
  // pi/2 in three parts of 33 bits: n times the first two is exact for |n| < 2^20.
  constexpr double P1 = 1.57079632673412561417e+00, P2 = 6.07710050630396597660e-11,
                   P3 = 2.02226624871116645580e-21;
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  // Far out the reduction keeps fewer bits, but still the same on every build.
  if (std::abs(x) > 1e6) x = std::fmod(x, 2 * kPi);
  const double n = nearest(x * kTwoOverPi);
  *r = ((x - n * P1) - n * P2) - n * P3;
  return int(n) & 3;
}

// exp(hi - lo) * 2^k for |hi - lo| <= ln2 / 2: a rational approximation of exp on that range.
double exp_reduced(double hi, double lo, int k) {
  constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03,
                   P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                   P5 = 4.13813679705723846039e-08;
  const double r = hi - lo;
  const double t = r * r;
  const double c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  const double y = 1 - ((lo - (r * c) / (2 - c)) - hi);
  return scale(y, k);
}

constexpr double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;

// exp(x) - 1, accurate near 0 too (Kahan's correction of the rounded exp).
double expm1_small(double x) {
  const double e = exp(x);
  if (e == 1) return x;
  const double em = e - 1;
  if (em == -1) return -1;
  return em * x / log(e);
}

}  // namespace

void sincos(double x, double* s, double* c) {
  if (!std::isfinite(x)) {
    *s = *c = kNaN;
    return;
  }
  double r;
  const int n = reduce(x, &r);
  const double sr = sin_kernel(r), cr = cos_kernel(r);
  switch (n) {
    case 0:
      *s = sr, *c = cr;
      break;
    case 1:
      *s = cr, *c = -sr;
      break;
    case 2:
      *s = -sr, *c = -cr;
      break;
    default:
      *s = -cr, *c = sr;
      break;
  }
}

double sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::abs(x) < 0x1p-26) return x;  // and keeps the sign of a zero
  double r;
  switch (reduce(x, &r)) {
    case 0:
      return sin_kernel(r);
    case 1:
      return cos_kernel(r);
    case 2:
      return -sin_kernel(r);
    default:
      return -cos_kernel(r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return kNaN;
  double r;
  switch (reduce(x, &r)) {
    case 0:
      return cos_kernel(r);
    case 1:
      return -sin_kernel(r);
    case 2:
      return -cos_kernel(r);
    default:
      return sin_kernel(r);
  }
}

double tan(double x) {
  if (std::abs(x) < 0x1p-27) return x;
  double s, c;
  sincos(x, &s, &c);
  return s / c;
}

double atan(double x) {
  // atan at 0.5, 1, 1.5 and infinity, each in a high and a low part.
  constexpr double kHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                            9.82793723247329054082e-01, 1.57079632679489655800e+00};
  constexpr double kLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                            1.39033110312309984516e-17, 6.12323399573676603587e-17};
  constexpr double A[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  if (std::isnan(x)) return x;
  double a = std::abs(x);
  if (a >= 0x1p66) return copy_sign(kHi[3] + kLo[3], x);
  int id;
  if (a < 0.4375) {
    if (a < 0x1p-27) return x;
    id = -1;
  } else if (a < 0.6875) {
    id = 0, a = (2 * a - 1) / (2 + a);
  } else if (a < 1.1875) {
    id = 1, a = (a - 1) / (a + 1);
  } else if (a < 2.4375) {
    id = 2, a = (a - 1.5) / (1 + 1.5 * a);
  } else {
    id = 3, a = -1 / a;
  }
  const double z = a * a, w = z * z;
  const double s1 = z * (A[0] + w * (A[2] + w * (A[4] + w * (A[6] + w * (A[8] + w * A[10])))));
  const double s2 = w * (A[1] + w * (A[3] + w * (A[5] + w * (A[7] + w * A[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return copy_sign(kHi[id] - ((a * (s1 + s2) - kLo[id]) - a), x);
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 0) return std::signbit(x) ? copy_sign(kPi, y) : y;
  if (x == 0) return copy_sign(kHalfPi, y);
  if (std::isinf(x)) {
    if (std::isinf(y)) return copy_sign(std::signbit(x) ? 3 * kPi / 4 : kPi / 4, y);
    return std::signbit(x) ? copy_sign(kPi, y) : copy_sign(0.0, y);
  }
  if (std::isinf(y)) return copy_sign(kHalfPi, y);
  const double z = atan(std::abs(y / x));
  return copy_sign(std::signbit(x) ? kPi - (z - kPiLo) : z, y);
}

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893383973096) return kInf;
  if (x < -745.13321910194110842) return 0;
  if (std::abs(x) < 0x1p-28) return 1 + x;
  constexpr double kInvLn2 = 1.44269504088896338700e+00;
  const double k = nearest(x * kInvLn2);
  return exp_reduced(x - k * kLn2Hi, k * kLn2Lo, int(k));
}

double exp2(double x) {
  if (std::isnan(x)) return x;
  if (x >= 1024) return kInf;
  if (x < -1075) return 0;
  const double k = nearest(x);
  return exp_reduced((x - k) * 6.93147180559945286227e-01, 0, int(k));
}

double log(double x) {
  constexpr double L1 = 6.666666666666735130e-01, L2 = 3.999999999940941908e-01,
                   L3 = 2.857142874366239149e-01, L4 = 2.222219843214978396e-01,
                   L5 = 1.818357216161805012e-01, L6 = 1.531383769920937332e-01,
                   L7 = 1.479819860511658591e-01;
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  int k = 0;
  if (x < 0x1p-1022) x *= 0x1p54, k = -54;
  const uint64_t bits = bits_of(x);
  k += int(bits >> 52) - 1023;
  // The mantissa in [sqrt(2)/2, sqrt(2)).
  double m = from_bits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  if (m > 1.41421356237309514547) m *= 0.5, ++k;
  const double f = m - 1;
  const double s = f / (2 + f);
  const double z = s * s, w = z * z;
  const double r = z * (L1 + w * (L3 + w * (L5 + w * L7))) + w * (L2 + w * (L4 + w * L6));
  const double hfsq = 0.5 * f * f;
  return k * kLn2Hi - ((hfsq - (s * (hfsq + r) + k * kLn2Lo)) - f);
}

double pow(double x, double y) {
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 1) return x;
  if (y == 2) return x * x;
  if (y == 0.5 && x >= 0 && !std::isinf(x)) return std::sqrt(x);
  const bool whole = std::floor(y) == y;
  const bool odd = whole && std::abs(y) < 0x1p53 && std::fmod(y, 2) != 0;
  if (x == 0 || std::isinf(x)) {
    // 0 and infinity: the result is 0 or infinity, signed for odd whole powers.
    const bool big = (x == 0) == (y < 0);
    return copy_sign(big ? kInf : 0, odd ? x : 1);
  }
  if (std::isinf(y)) {
    const double a = std::abs(x);
    if (a == 1) return 1;
    return (a > 1) == (y > 0) ? kInf : 0;
  }
  if (x < 0 && !whole) return kNaN;
  double p;
  if (whole && std::abs(y) <= 64) {
    // Small whole powers by squaring: exact wherever the result is.
    double base = std::abs(x);
    p = 1;
    for (int n = int(std::abs(y)); n > 0; n >>= 1, base *= base)
      if (n & 1) p *= base;
    if (y < 0) p = 1 / p;
  } else {
    p = exp(y * log(std::abs(x)));
  }
  return x < 0 && odd ? -p : p;
}

double tanh(double x) {
  if (std::isnan(x)) return x;
  const double a = std::abs(x);
  if (a > 22) return copy_sign(1, x);
  if (a < 0x1p-28) return x;
  const double em = a >= 1 ? exp(2 * a) - 1 : expm1_small(2 * a);
  return copy_sign(em / (em + 2), x);
}

}  // namespace pel::fmath
