// A headless game whose canvas records what the effects draw: line segments, pictures (the
// particles' quads among them, read back as pictures) and triangles that sample the world image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "runtime/feathered_lines.h"
#include "support/game_fixture.h"
#include "support/quad_placement.h"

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
  std::vector<Vec2> world_vertices;  // where the lenses drew, screen units

  void clear() {
    segments.clear();
    pictures.clear();
    triangles_drawn = world_triangles_drawn = 0;
    world_vertices.clear();
  }
  void triangles(const Picture* pic, int, const DrawVertex* v, int count, BlendMode) override {
    triangles_drawn += count / 3;
    if (pic != &FeatheredLines::profile()) return;
    // A batch of lines: each segment's body is a quad sampling only the profile's middle
    // column, from its start's two corners to its end's; the caps sample its sides.
    for (int i = 0; i + 6 <= count; i += 6) {
      const DrawVertex* q = v + i;
      if (!std::all_of(q, q + 6, [](const DrawVertex& d) { return d.u == 0.5f; })) continue;
      segments.push_back({(q[0].x + q[1].x) / 2.0, (q[0].y + q[1].y) / 2.0, (q[2].x + q[4].x) / 2.0,
                          (q[2].y + q[4].y) / 2.0});
    }
  }
  void world_triangles(const DrawVertex* v, int count, BlendMode) override {
    world_triangles_drawn += count / 3;
    for (int i = 0; i < count; ++i) world_vertices.push_back({v[i].x, v[i].y});
  }
  void picture(const Picture&, int, float x, float y, float, float, float, Color, float,
               BlendMode) override {
    pictures.push_back({x, y});
  }
  void quads(const Picture& pic, int, const DrawVertex* v, int count, BlendMode) override {
    for (int i = 0; i + 4 <= count; i += 4) {
      const QuadPlacement q = quad_placement(pic, v + i);
      pictures.push_back({q.x, q.y});
    }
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
