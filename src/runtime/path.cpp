/*
 * Turns the stored points into a polyline with a running length per vertex, then answers length
 * and position queries from that pair. Edits only mark the line dirty; length() and at() call
 * flatten() first, which rebuilds it when needed. That rebuild writes mutable members from const
 * methods, so threads sharing a path must not query it at once after a change.
 */
#include "runtime/path.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr int kPiecesPerSpan = 8;

PathPoint lerp(const PathPoint& a, const PathPoint& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.value + (b.value - a.value) * t};
}

// Uniform Catmull-Rom between p1 and p2; the value follows the span linearly.
PathPoint catmull_rom(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2,
                      const PathPoint& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  auto c = [&](double a, double b, double cc, double d) {
    return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 +
                  (-a + 3 * b - 3 * cc + d) * t3);
  };
  return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y),
          p1.value + (p2.value - p1.value) * t};
}
}  // namespace

void Path::clear() {
  points_.clear();
  dirty_ = true;
}

void Path::add(double x, double y, double value) {
  points_.push_back({x, y, value});
  dirty_ = true;
}

void Path::set_closed(bool closed) {
  closed_ = closed;
  dirty_ = true;
}

void Path::set_smooth(bool smooth) {
  smooth_ = smooth;
  dirty_ = true;
}

void Path::flatten() const {
  if (!dirty_) return;
  dirty_ = false;
  line_.clear();
  run_.clear();
  const int n = int(points_.size());
  if (n == 0) return;
  // Closing adds a span from the last point back to the first; a single point has no spans.
  const int spans = closed_ && n > 1 ? n : n - 1;
  // Closed paths wrap both ways: with n = 4, index -1 gives 3. Open paths repeat the end point as
  // its own neighbour.
  auto pt = [&](int i) -> const PathPoint& {
    if (closed_) return points_[size_t(((i % n) + n) % n)];
    return points_[size_t(std::clamp(i, 0, n - 1))];
  };
  line_.push_back(points_[0]);
  for (int s = 0; s < spans; ++s) {
    if (!smooth_) {
      line_.push_back(pt(s + 1));
      continue;
    }
    // Starts at 1 because the span's start is already in line_; k = 8 gives t = 1, which lands on
    // the next point.
    for (int k = 1; k <= kPiecesPerSpan; ++k)
      line_.push_back(
          catmull_rom(pt(s - 1), pt(s), pt(s + 1), pt(s + 2), double(k) / kPiecesPerSpan));
  }
  run_.reserve(line_.size());
  double total = 0;
  run_.push_back(0);
  for (size_t i = 1; i < line_.size(); ++i) {
    total += fmath::hypot(line_[i].x - line_[i - 1].x, line_[i].y - line_[i - 1].y);
    run_.push_back(total);
  }
}

double Path::length() const {
  flatten();
  return run_.empty() ? 0 : run_.back();
}

PathPoint Path::at(double f) const {
  flatten();
  if (line_.empty()) return {};
  const double total = run_.back();
  if (f <= 0 || total <= 0) return line_.front();
  if (f >= 1) return line_.back();
  const double want = f * total;
  // The first vertex strictly beyond want, so zero-length pieces are skipped; hi is at least 1
  // because run_[0] is 0. With lengths 0, 3, 7 and f = 0.5, want is 3.5, hi is 2 and the blend is
  // 0.5 / 4 = 0.125.
  const size_t hi = size_t(std::upper_bound(run_.begin(), run_.end(), want) - run_.begin());
  if (hi >= line_.size()) return line_.back();
  const size_t lo = hi - 1;
  const double span = run_[hi] - run_[lo];
  return lerp(line_[lo], line_[hi], span > 0 ? (want - run_[lo]) / span : 0);
}

}  // namespace pel
