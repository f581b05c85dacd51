// Paths: an ordered list of points, each carrying one extra number, open or closed, straight
// or smooth. Handlers sample a path by fraction of its length. A smooth path is a Catmull-Rom
// curve through its points (so a bolt still reaches every point of its walk), flattened into
// eight pieces per span; lengths and fractions are measured along that flattened line.
#pragma once

#include <cstddef>
#include <vector>

namespace pel {

struct PathPoint {
  double x = 0;
  double y = 0;
  double value = 0;
};

class Path {
 public:
  void clear();
  void add(double x, double y, double value);
  void set_closed(bool closed);
  void set_smooth(bool smooth);
  bool closed() const { return closed_; }
  bool smooth() const { return smooth_; }
  int size() const { return int(points_.size()); }
  const PathPoint& point(int i) const { return points_[size_t(i)]; }

  double length() const;
  // The point at fraction f of the length, with its value interpolated; fractions outside
  // [0, 1] give the nearest end. An empty path gives (0, 0, 0).
  PathPoint at(double f) const;

 private:
  void flatten() const;

  std::vector<PathPoint> points_;
  bool closed_ = false;
  bool smooth_ = false;
  // The line handlers walk along, rebuilt lazily after a change.
  mutable std::vector<PathPoint> line_;
  mutable std::vector<double> run_;  // length from the start to each point of line_
  mutable bool dirty_ = true;
};

}  // namespace pel
