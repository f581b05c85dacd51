// The maths the game computes with, the same bits on every build: the C libraries of the
// desktop and the web round sin, exp and the rest differently, and a run must replay alike on
// both. Only + - * / and sqrt, which IEEE rounds exactly, are used inside; the results are
// within a few units in the last place, not correctly rounded. floor, ceil, round, trunc,
// fmod, sqrt and abs are exact everywhere: take them from <cmath>.
#pragma once

#include <cmath>

namespace pel::fmath {

double sin(double x);
double cos(double x);
// Both at once, for one reduction of x.
void sincos(double x, double* s, double* c);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double exp(double x);
double exp2(double x);
double log(double x);
double pow(double x, double y);
double tanh(double x);
inline double hypot(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// Single precision through double, rounded once at the end.
inline float sin(float x) {
  return float(sin(double(x)));
}
inline float cos(float x) {
  return float(cos(double(x)));
}
inline float tan(float x) {
  return float(tan(double(x)));
}
inline float atan2(float y, float x) {
  return float(atan2(double(y), double(x)));
}
inline float exp(float x) {
  return float(exp(double(x)));
}
inline float exp2(float x) {
  return float(exp2(double(x)));
}
inline float log(float x) {
  return float(log(double(x)));
}
inline float pow(float x, float y) {
  return float(pow(double(x), double(y)));
}
inline float tanh(float x) {
  return float(tanh(double(x)));
}
inline float hypot(float x, float y) {
  return float(hypot(double(x), double(y)));
}

}  // namespace pel::fmath
