// A headless game whose canvas records what the effects draw: line segments, pictures (the
// particles among them) and triangles that sample the world image.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/session.h"
#include "support/game_fixture.h"

namespace pel::testing {

class FxRecorder final : public NullCanvasBackend {
 public:
  struct Segment {
    double x1, y1, x2, y2;
  };
  std::vector<Segment> segments;  // recovered from the quads a wide line becomes
  std::vector<Vec2> pictures;
  int triangles_drawn = 0;
  int world_triangles_drawn = 0;

  void clear() {
    segments.clear();
    pictures.clear();
    triangles_drawn = world_triangles_drawn = 0;
  }
  void triangles(const Picture*, int, const DrawVertex* v, int count, BlendMode) override {
    triangles_drawn += count / 3;
    if (count != 6) return;
    segments.push_back({(v[0].x + v[1].x) / 2.0, (v[0].y + v[1].y) / 2.0, (v[2].x + v[4].x) / 2.0,
                        (v[2].y + v[4].y) / 2.0});
  }
  void world_triangles(const DrawVertex*, int count, BlendMode) override {
    world_triangles_drawn += count / 3;
  }
  void picture(const Picture&, int, float x, float y, float, float, float, Color, float,
               BlendMode) override {
    pictures.push_back({x, y});
  }
};

class FxTest : public GameTest {
 protected:
  FxTest() { canvas_ = &rec_; }
  void frame(std::vector<InputEvent> events = {}) { session_->run_frame(events); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(Key k) {
    frame({{InputEvent::Type::kKeyDown, k}});
    frame({{InputEvent::Type::kKeyUp, k}});
  }
  static InputEvent wheel(int delta) {
    InputEvent e;
    e.type = InputEvent::Type::kWheel;
    e.wheel = delta;
    return e;
  }

  FxRecorder rec_;
};

}  // namespace pel::testing
