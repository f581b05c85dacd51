// Lens effects: the world image of this frame redrawn in screen space through a distortion.
// Points are in screen units of view 0 (room point minus the view's top-left); a vertex
// samples the texture at its sample point divided by the texture's size, so an undistorted
// vertex shows exactly what lies beneath it. The world image is sampled in place by the GPU:
// nothing is copied, and a backend that draws nothing (headless without a screenshot) does no
// work for it.
#pragma once

#include "effects/word_cover.h"
#include "game/game.h"
#include "runtime/path.h"

namespace pel {

struct LensTexture {
  PictureId id = kWorldImage;
  double w = kScreenW;
  double h = kScreenH;
};

// This frame's world image, the size of view 0.
LensTexture world_texture(const Runtime& rt);

// A ribbon along the path that shows the picture from width x twist to its side, fading to
// the undistorted, transparent rim at both edges and both ends.
// With a cover, the ribbon fades out over the screen's words and buttons.
void draw_magnify_path_simple(Runtime& rt, double ox, double oy, const Path& path, double step,
                              double width, const LensTexture& tex, double twist, Color centre,
                              Color edge, double alpha, double displacement,
                              const WordCover* cover = nullptr);
// A disc whose inner half is sampled `shift` units back along each angle less `rotation`.
// The angles start at the calling instance's own turn.
void draw_magnify(Runtime& rt, const Instance& caller, double cx, double cy, double radius,
                  double sides, const LensTexture& tex, double shift, double rotation);
// A disc of radius r / 2 showing the smaller disc of radius r / 2 - inset, turned.
void draw_magnify_ext(Runtime& rt, const Instance& caller, double cx, double cy, double radius,
                      double sides, const LensTexture& tex, double inset, double rotation,
                      Color centre, Color inner, Color outer, double centre_alpha,
                      double inner_alpha, double outer_alpha);
// A lens whose rim follows the path's offsets from (cx, cy).
void draw_magnify_path_circle(Runtime& rt, double cx, double cy, const Path& path, double from,
                              double to, double count, const LensTexture& tex, double shift,
                              double rotation, Color colour, double alpha);
// A straight lens beam, pointed at both ends when caps is 1 or more.
void draw_magnify_laser(Runtime& rt, double x1, double y1, double x2, double y2, double width,
                        const LensTexture& tex, double shift, double caps, Color centre, Color edge,
                        double start_alpha, double end_alpha);
// An untextured ribbon along the path: white core, edges from colour 1 toward colour 2.
void draw_path_gradient(Runtime& rt, double ox, double oy, const Path& path, double step,
                        double width, Color colour1, Color colour2, double alpha,
                        double displacement);
// A closed ring of count points about (cx, cy) at radius r1 plus up to r1 - r2.
void path_random_circle(Random& rnd, Path& path, double cx, double cy, double r1, double r2,
                        double start, int count);
// An expanding ring lens: every `update` frames its growth shrinks by 1 %, it turns by its
// spin and its radius grows by target x growth, until it reaches its target and goes.
class OShockwave : public GameInstance {
 public:
  double radius = 0, target = 0, growth = 0, spin = 0, twist = 0, alpha = 1;
  int update = 1;
  Color colour[3];

  void on_timer(int index) override;
  void on_draw() override {}
  void on_draw_gui() override;
};

// A shockwave growing from `radius` to `target`.
OShockwave* create_shockwave(Runtime& rt, double x, double y, double radius, double target,
                             int update, double growth, double spin, double twist, Color c1,
                             Color c2, Color c3, double alpha);
// Drawing colour white, alpha 1, normal blending.
void draw_reset(Canvas& c);
void image_scale(Instance& in, double s);

void register_lens_kinds(Runtime& rt);

}  // namespace pel
