// A backend that remembers what the last frame drew (texts, filled shapes, surfaces) and which
// frame's world image each surface holds, for the screens' tests.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/canvas_backend.h"

namespace pel::testing {

class RecordingBackend final : public CanvasBackend {
 public:
  struct Text {
    std::string text;
    float x, y, scale;
    HAlign halign;
    Color color;
    float alpha;
    BlendMode blend;
  };
  // Untextured triangles drawn in screen space, as their bounding box.
  struct Fill {
    float left, top, right, bottom;
    Color color;
    float alpha;
  };
  struct SurfaceDraw {
    SurfaceId id;
    int holds;  // the frame whose world image the surface held; -1 for none
    float x, y, xscale, yscale;
    Color tint;
    float alpha;
  };

  // Texts of the last frame as they read: opaque white in normal blending, glow left out.
  std::vector<Text> readable() const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.blend == BlendMode::kNormal && t.alpha == 1 && t.color.r == 255 && t.color.g == 255 &&
          t.color.b == 255)
        out.push_back(t);
    return out;
  }
  // Screen-space fills of the last frame that cover the whole screen.
  std::vector<Fill> full_screen_fills() const {
    std::vector<Fill> out;
    for (const Fill& f : fills)
      if (f.left <= 0 && f.top <= 0 && f.right >= kScreenW && f.bottom >= kScreenH)
        out.push_back(f);
    return out;
  }

  int frames = 0;  // frames begun
  bool refuse_surfaces = false;
  std::vector<Text> texts;
  std::vector<Fill> fills;
  std::vector<SurfaceDraw> surface_draws;
  std::vector<std::pair<std::string, float>> pictures;  // name and x of each picture drawn
  std::map<SurfaceId, int> holds;  // live surfaces and the world frame copied into each

  void begin_frame(Color) override {
    ++frames;
    texts.clear();
    fills.clear();
    surface_draws.clear();
    pictures.clear();
  }
  void begin_world(const View&) override {
    world_ = frames;
    gui_ = false;
  }
  void begin_gui() override { gui_ = true; }
  void end_frame() override { gui_ = false; }
  void picture(const Picture& p, int, float x, float, float, float, float, Color, float,
               BlendMode) override {
    pictures.push_back({p.name, x});
  }
  void picture_part(const Picture&, int, int, int, int, int, float, float, float, float, Color,
                    float, BlendMode) override {}
  void triangles(const Picture* pic, int, const DrawVertex* v, int count, BlendMode) override {
    if (pic || !gui_ || count < 3) return;
    Fill f{v[0].x, v[0].y, v[0].x, v[0].y, v[0].color, v[0].alpha};
    for (int i = 1; i < count; ++i) {
      f.left = std::min(f.left, v[i].x);
      f.top = std::min(f.top, v[i].y);
      f.right = std::max(f.right, v[i].x);
      f.bottom = std::max(f.bottom, v[i].y);
    }
    fills.push_back(f);
  }
  void text(FontId font, std::string_view s, float x, float y, HAlign h, VAlign v, Color c, float a,
            BlendMode b) override {
    text_scaled(font, s, x, y, 1, 1, h, v, c, a, b);
  }
  void text_scaled(FontId, std::string_view s, float x, float y, float xscale, float, HAlign h,
                   VAlign, Color c, float a, BlendMode b) override {
    texts.push_back({std::string(s), x, y, xscale, h, c, a, b});
  }
  void text_size(FontId, std::string_view, float* w, float* h) override { *w = *h = 0; }
  SurfaceId create_surface(int, int) override {
    if (refuse_surfaces) return kNoSurface;
    holds[next_] = -1;
    return next_++;
  }
  void free_surface(SurfaceId id) override { holds.erase(id); }
  void set_target(SurfaceId) override {}
  void clear_target(Color, float) override {}
  void surface(SurfaceId id, float x, float y, float xscale, float yscale, float, Color tint,
               float alpha, BlendMode) override {
    auto it = holds.find(id);
    surface_draws.push_back(
        {id, it == holds.end() ? -2 : it->second, x, y, xscale, yscale, tint, alpha});
  }
  bool screenshot(const std::string&) override { return false; }
  void capture_world(SurfaceId id) override {
    if (holds.count(id)) holds[id] = world_;
  }

 private:
  int world_ = -1;  // the frame whose world was drawn last
  bool gui_ = false;
  SurfaceId next_ = 0;
};

}  // namespace pel::testing
