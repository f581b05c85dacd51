// The lens objects: the pointer's magnifier and ragged lens, shockwaves, the rippling
// example, and the laser turret with its bullets.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/fx_pack.h"
#include "effects/lens.h"

namespace pel {

namespace {

Vec2 pointer_in_room(Runtime& rt) {
  const Vec2 p = rt.input().pointer();
  return rt.screen_to_room(p.x, p.y);
}

// Where an instance stands on the screen, in view units.
Vec2 on_screen(const Instance& in) {
  const View& v = in.rt().view();
  return {in.x - v.x, in.y - v.y};
}

// The magnifier's reach: a lens a thumb can steer over the grid, the picture about it
// undistorted, rather than one that bends the whole screen.
constexpr double kMagnifierRadius = 170;

// A thin glowing circle that shows where a lens ends.
void lens_rim(Canvas& c, double cx, double cy, double r, Color colour, double alpha, double width) {
  const BlendMode before = c.blend();
  const Color was = c.color();
  const float found = c.alpha();
  c.set_blend(BlendMode::kAdditive);
  c.set_color(colour);
  c.set_alpha(float(alpha));
  const int segments = std::clamp(int(r / 4), 12, 96);
  LineBatch batch(c);
  for (int i = 0; i < segments; ++i) {
    const Vec2 a = along(r, 360.0 * i / segments), b = along(r, 360.0 * (i + 1) / segments);
    c.line(cx + a.x, cy + a.y, cx + b.x, cy + b.y, width);
  }
  c.set_color(was);
  c.set_alpha(found);
  c.set_blend(before);
}

// A sawtooth: it climbs from -1 to 1 over two periods, then jumps back. With a period of 400 it is
// -1 at 0 ms, 0 at 400 and -1 again at 800.
double sweep(const Runtime& rt, double period) {
  return std::fmod(rt.clock_ms() / period, 2) - 1;
}

// Follows the pointer and turns slowly; a press anywhere sends out a shockwave.
class OMagnifier : public GameInstance {
 public:
  void on_create() override {
    spin_ = rt().random().chance(2) ? 1 : -1;
    sides_ = 16;
  }
  void on_wheel(int delta) override { sides_ += delta; }
  void on_global_pointer_pressed(double, double) override {
    // Drawn one by one: the order of a call's arguments differs between compilers.
    Random& rnd = rt().random();
    const Color c3 = random_color(rnd), c2 = random_color(rnd), c1 = random_color(rnd);
    const double twist = tolerance(rnd, 90), reach = 100 + rnd.random(400);
    create_shockwave(rt(), x, y, 0, reach, 2, 0.04, 60, twist, c1, c2, c3, 1);
  }
  void on_end_step() override {
    const Vec2 p = pointer_in_room(rt());
    x = p.x;
    y = p.y;
    image_angle += spin_;
  }
  void on_draw() override {}
  void on_draw_gui() override {
    const Vec2 p = on_screen(*this);
    draw_magnify(rt(), *this, p.x, p.y, kMagnifierRadius, sides_, world_texture(rt()), sides_, 0);
    // The magnified disc is the inner half: its edge, where the picture breaks, is lit.
    lens_rim(rt().canvas(), p.x, p.y, kMagnifierRadius / 2, kWhite, 0.55, 2.5);
  }

 private:
  double spin_ = 1;
  double sides_ = 16;
};

// A tinted, turned picture over the grid that ripples with small shockwaves.
class OExample : public GameInstance {
 public:
  void on_create() override {
    Random& rnd = rt().random();
    sprite_index = rt().picture("spr_example");
    image_speed = 0;
    image_blend = random_color(rnd);
    image_angle = tolerance(rnd, 30);
    image_scale(*this, 0.8 + rnd.random(0.4));
    set_timer(0, 20);
  }
  void on_timer(int index) override {
    if (index != 0) return;
    Random& rnd = rt().random();
    const RoomDef& r = rt().room_def();
    const double spin = rnd.chance(2) ? 0 : tolerance(rnd, 60);
    const double twist = rnd.chance(2) ? 0 : tolerance(rnd, 90);
    const Color c3 = random_color(rnd), c2 = random_color(rnd), c1 = random_color(rnd);
    const double reach = 10 + rnd.random(100), at_y = rnd.random(r.height),
                 at_x = rnd.random(r.width);
    create_shockwave(rt(), at_x, at_y, 0, reach, 2, 0.04, spin, twist, c1, c2, c3, 1);
    set_timer(0, 20);
  }
  void on_draw() override {
    draw_grid(rt());
    draw_self();
  }
};

// A lens with a ragged rim, renewed every frame, that follows the pointer.
class OMagnifierPath : public GameInstance {
 public:
  void on_end_step() override {
    const Vec2 p = pointer_in_room(rt());
    x = p.x;
    y = p.y;
    // The ring is built about (0, 0) because the drawing adds the lens's centre to each offset.
    path_random_circle(rt().random(), path_, 0, 0, 200, 100, image_angle + 30, 200);
  }
  void on_destroy() override { path_.clear(); }
  void on_draw() override {}
  void on_draw_gui() override {
    const Vec2 p = on_screen(*this);
    // The square root of 200 rounds to 14, so the 200-point ring is sampled at only 15 places,
    // which gives the rim its long, uneven facets.
    draw_magnify_path_circle(rt(), p.x, p.y, path_, 0, 1, std::sqrt(200.0), world_texture(rt()), 10,
                             image_angle + 30, image_blend, 1);
  }

 private:
  Path path_;
};

// Several beams of one lens bullet or turret: walks renewed on a timer.
struct Beams {
  std::vector<Path> paths;
  void make(int count, bool smooth) {
    // Every path is replaced by an empty one, so the smooth flag has to be set again and the walks
    // filled in by the owner's timer.
    paths.assign(size_t(count), Path{});
    for (Path& p : paths) p.set_smooth(smooth);
  }
  int count() const { return int(paths.size()); }
  // Width of beam i: base x (k - i / count).
  double width(double base, double k, int i) const { return base * (k - double(i) / count()); }
};

class OBullet : public GameInstance {
 public:
  void on_create() override {
    Random& rnd = rt().random();
    const Vec2 p = pointer_in_room(rt());
    set_motion(20, point_direction(x, y, p.x, p.y));
    // This width is shared with the turret, whose beams therefore also draw at 16 once a bullet
    // has been created.
    G().lens_width = 16;
    segments_ = rnd.irange(3, 5);
    // The walk and the ribbons drawn along it use the same step; 4 segments give 16 units each.
    step_ = kLength / segments_;
    beams_.make(rnd.irange(1, 3), false);
    spread_ = 15.0 * beams_.count();
    colour_[0] = random_color(rnd);
    colour_[1] = kWhite;
    set_timer(0, 1);
  }
  // ends() lays the beam along image_angle, so the angle has to follow the motion.
  void on_step() override { image_angle = direction(); }
  void on_end_step() override {
    const RoomDef& r = rt().room_def();
    if (x < 0 || x > r.width || y < 0 || y > r.height) rt().destroy(*this);
  }
  void on_timer(int index) override {
    if (index != 0) return;
    Vec2 a, b;
    // The walk is made in view units, so the drawing below passes an origin of (0, 0). The turret
    // keeps its walks in room units instead.
    ends(&a, &b);
    for (Path& p : beams_.paths)
      path_random(rt().random(), a.x, a.y, b.x, b.y, p, step_, spread_, 0);
    set_timer(0, 1);
  }
  void on_draw() override {}
  void on_draw_gui() override {
    Canvas& c = rt().canvas();
    const BlendMode before = c.blend();
    c.set_blend(BlendMode::kAdditive);
    const double w = G().lens_width;
    for (int i = 0; i < beams_.count(); ++i)
      draw_path_gradient(rt(), 0, 0, beams_.paths[size_t(i)], step_, beams_.width(w, 1, i),
                         colour_[0], colour_[1], 0.7, 0);
    const LensTexture tex = world_texture(rt());
    // A single beam gets a straight lens under its ragged colour ribbon, and its segment count
    // doubles as the length of the tips: 4 segments make tips of 16 units.
    if (beams_.count() == 1) {
      Vec2 a, b;
      ends(&a, &b);
      draw_magnify_laser(rt(), a.x, a.y, b.x, b.y, w * image_yscale, tex, 20, segments_, colour_[0],
                         colour_[1], 1, 1);
    } else {
      // The twist is drawn anew for each beam in every frame, which makes the distortion flicker.
      for (int i = 0; i < beams_.count(); ++i)
        draw_magnify_path_simple(rt(), 0, 0, beams_.paths[size_t(i)], step_, beams_.width(w, 1, i),
                                 tex, rt().random().unit(), colour_[0], colour_[1], 1, 0);
    }
    c.set_blend(before);
  }

 private:
  static constexpr double kLength = 64;
  // 32 back and 32 ahead along its turn, on the screen.
  void ends(Vec2* a, Vec2* b) const {
    const Vec2 p = on_screen(*this);
    const Vec2 d = along(kLength / 2, image_angle);
    *a = {p.x - d.x, p.y - d.y};
    *b = {p.x + d.x, p.y + d.y};
  }
  int segments_ = 3;
  double step_ = 16;
  double spread_ = 15;
  Beams beams_;
  Color colour_[2];
};

// Drifts, wraps at the room's edges and fires bullets, its beams walking to the pointer.
class OLaserTurret : public GameInstance {
 public:
  void on_create() override {
    Random& rnd = rt().random();
    friction = 0.1;
    G().lens_width = 32 + rnd.random(32);
    segment_ = G().lens_width;
    colour_[0] = random_color(rnd);
    colour_[1] = random_color(rnd);
    recoil_ = 15 + rnd.random(10);
    beams_.make(2 + rnd.irange(1, 3), true);
    spread_ = 5 + 2.0 * beams_.count();
    set_timer(0, 1);
  }
  void on_timer(int index) override {
    if (index != 0) return;
    Random& rnd = rt().random();
    rt().create("o_bullet", x, y);
    const Vec2 p = pointer_in_room(rt());
    for (Path& path : beams_.paths)
      path_random(rnd, x, y, p.x, p.y, path, 3 * segment_, spread_, curl_);
    set_timer(0, std::max(1, int(recoil_ / 3 + rnd.random(recoil_))));
    const double heading = rnd.random(360);
    const Vec2 push = along(rnd.random(1), heading);
    hspeed += push.x;
    vspeed += push.y;
  }
  void on_step() override { weighting_ = sweep(rt(), recoil_ * 20); }
  void on_end_step() override {
    const RoomDef& r = rt().room_def();
    if (x < 0) x += r.width;
    if (x > r.width) x -= r.width;
    if (y < 0) y += r.height;
    if (y > r.height) y -= r.height;
  }
  void on_draw() override {
    Canvas& c = rt().canvas();
    c.disc(x, y, 32, colour_[0], colour_[0]);
    c.set_color(kBlack);
    ring(c, 32);
    c.set_blend(BlendMode::kSubtract);
    c.disc(x, y, 32, {128, 128, 128}, kBlack);
    // Over the discs, its own picture in its colour, the barrel toward the pointer.
    c.set_blend(BlendMode::kNormal);
    const Vec2 p = pointer_in_room(rt());
    c.picture(rt().picture("spr_laserturret"), 0, x, y, 1, 1, point_direction(x, y, p.x, p.y),
              mix_color(colour_[0], kWhite, 0.25));
    c.set_blend(BlendMode::kAdditive);
    const double w = G().lens_width;
    for (int i = 0; i < beams_.count(); ++i)
      draw_path_gradient(rt(), 0, 0, beams_.paths[size_t(i)], segment_, beams_.width(w, 1, i),
                         colour_[0], colour_[1], (1 - std::abs(weighting_)) * 0.5, weighting_);
    draw_reset(c);
  }
  void on_draw_gui() override {
    const View& v = rt().view();
    const double w = G().lens_width;
    for (int i = 0; i < beams_.count(); ++i)
      draw_magnify_path_simple(rt(), -v.x, -v.y, beams_.paths[size_t(i)], segment_,
                               beams_.width(w, 2, i), world_texture(rt()), weighting_ / 4,
                               colour_[0], kWhite, 1 - 0.8 * std::abs(weighting_), weighting_);
  }

 private:
  // A black outline round the turret.
  void ring(Canvas& c, double r) const {
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
      const Vec2 a = along(r, 360.0 * i / kSegments), b = along(r, 360.0 * (i + 1) / kSegments);
      c.line(x + a.x, y + a.y, x + b.x, y + b.y, 2);
    }
  }
  double segment_ = 32;
  double recoil_ = 15;
  double spread_ = 11;
  double curl_ = 0;
  double weighting_ = 0;
  Beams beams_;
  Color colour_[2];
};

}  // namespace

void OShockwave::on_timer(int index) {
  if (index != 0) return;
  // Checked before the timer is set again, so a wave that has reached its target gets one last
  // interval on screen and then goes.
  if (radius >= target) {
    rt().destroy(*this);
    return;
  }
  set_timer(0, update);
  // From radius 0 with growth 0.04 and target 100, the radius goes to 3.96, then 7.88, and passes
  // 100 at the 29th tick. All later growth adds up to at most 99 times the starting value, so a
  // growth under about 0.0101 would never reach the target or end the wave.
  growth *= 0.99;
  image_angle += spin;
  radius += target * growth;
}

void OShockwave::on_draw_gui() {
  Canvas& c = rt().canvas();
  const BlendMode before = c.blend();
  c.set_blend(BlendMode::kAdditive);
  const Vec2 p = on_screen(*this);
  const double k = target > 0 ? radius / target : 1;
  // Fewer than 3 sides, under a radius of 9, draws nothing.
  const double shown = alpha * (1 - k * k * k * k);
  draw_magnify_ext(rt(), *this, p.x, p.y, radius, std::sqrt(std::max(radius, 0.0)),
                   world_texture(rt()), 20, twist, colour[0], colour[1], colour[2], 0, shown, 0);
  c.set_blend(before);
  // The wave's front glows in its colour, so a ring is seen spreading, not only a bend.
  if (radius >= 9) {
    lens_rim(c, p.x, p.y, radius / 2, colour[1], 0.9 * shown, 4);
    lens_rim(c, p.x, p.y, radius / 2, kWhite, 0.6 * shown, 1.5);
  }
}

OShockwave* create_shockwave(Runtime& rt, double x, double y, double radius, double target,
                             int update, double growth, double spin, double twist, Color c1,
                             Color c2, Color c3, double alpha) {
  auto* s = rt.create_as<OShockwave>("o_shockwave", x, y);
  s->radius = radius;
  s->target = target;
  // At least 1, since this value is the timer's interval on every tick.
  s->update = std::max(1, update);
  s->growth = growth;
  s->spin = spin;
  s->twist = twist;
  s->colour[0] = c1;
  s->colour[1] = c2;
  s->colour[2] = c3;
  s->alpha = alpha;
  // The first tick is set here; the class itself only renews its timer, so a shockwave created
  // without this function would neither grow nor go.
  s->set_timer(0, s->update);
  return s;
}

// These names are what create calls and room placements look up, so a renamed kind must change
// there too. create_shockwave also relies on "o_shockwave" being an OShockwave.
void register_lens_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<OShockwave>("o_shockwave");
  k.add<OMagnifier>("o_magnifier");
  k.add<OExample>("o_example");
  k.add<OMagnifierPath>("o_magnifier_path");
  k.add<OBullet>("o_bullet");
  k.add<OLaserTurret>("o_laserturret");
}

}  // namespace pel
