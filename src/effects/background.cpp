/*
 * Streams glowing particles behind play, drops bursts of sparks and steers the view. An emitter
 * creates a particle system, has its subclass build a type, reads the new id back from pt_snow,
 * and frees both when the room ends or it is destroyed. The camera objects all write the same
 * View: two of them ease a stored point toward a followed instance, while ViewShifter adds small
 * steps to the position it finds.
 */
#include "effects/background.h"

#include <algorithm>
#include <cmath>

#include "effects/under_particle.h"

namespace pel {

namespace {

void background_type(Game& game, const char* shape) {
  ParticleWorld& pw = game.rt.particles();
  ParticleTypeId id = pw.create_type();
  game.g.pt_snow = id;
  ParticleType& t = *pw.type(id);
  t.picture = game.rt.picture(shape);
  t.size_min = t.size_max = 3;
  t.size_incr = t.size_wobble = 0;
  t.set_color3({0, 0, 128}, {32, 18, 109}, {21, 21, 255});
  t.set_alpha2(0.2, 0.6);
  t.speed_min = 5;
  t.speed_max = 15;
  t.speed_incr = t.speed_wobble = 0;
  // Pieces leave in the upper half circle and gravity at 270 turns them back down, so they climb,
  // slow and fall.
  t.dir_min = 0;
  t.dir_max = 180;
  t.dir_incr = t.dir_wobble = 0;
  t.orient_min = t.orient_max = 0;
  t.orient_incr = 3;
  t.orient_wobble = 0;
  t.orient_relative = true;
  t.gravity = 0.8;
  t.gravity_dir = 270;
  t.additive = true;
  t.life_min = 300;
  t.life_max = 400;
}

// Streams the background type behind play, one particle a frame over its region.
class BackgroundEmitter : public GameInstance {
 public:
  void on_create() override {
    visible = false;
    ParticleWorld& pw = rt().particles();
    system_ = pw.create_system(100);
    G().ps = system_;
    // make_type returns nothing: the id comes back through pt_snow and must be copied before
    // another emitter overwrites it.
    make_type(game());
    type_ = ParticleTypeId(G().pt_snow);
    EmitterId em = pw.create_emitter(system_);
    // The region reaches 100 below the room, so pieces rise into view from under the edge.
    pw.set_region(system_, em, 0, rt().room_def().width, 0, 1380, shape());
    pw.stream(system_, em, type_, 1);
  }
  void on_room_end() override { release(); }
  void on_destroy() override { release(); }

 protected:
  virtual void make_type(Game& game) const = 0;
  virtual EmitterShape shape() const = 0;

 private:
  void release() {
    rt().particles().destroy_type(type_);
    rt().particles().destroy_system(system_);
    // A newer emitter may have put its own ids in the globals; the comparisons leave those in
    // place.
    if (G().ps == system_) G().ps = -1;
    if (G().pt_snow == type_) G().pt_snow = -1;
  }
  ParticleSystemId system_ = kNoParticleId;
  ParticleTypeId type_ = kNoParticleId;
};

class ParticleBg : public BackgroundEmitter {
  void make_type(Game& g) const override { particle_background(g); }
  EmitterShape shape() const override { return EmitterShape::kRectangle; }
};
class ParticleBg1 : public BackgroundEmitter {
  void make_type(Game& g) const override { particle_background1(g); }
  EmitterShape shape() const override { return EmitterShape::kEllipse; }
};
class ParticleBg2 : public BackgroundEmitter {
  void make_type(Game& g) const override { particle_background2(g); }
  EmitterShape shape() const override { return EmitterShape::kEllipse; }
};

// Ten falling pieces at once, as under a square.
class Scintilla : public GameInstance {
 public:
  void on_create() override {
    visible = false;
    for (int i = 0; i < 10; ++i) {
      double px = std::trunc(x - 32 + rt().random().random(70));
      auto* u = dynamic_cast<UnderParticle*>(rt().create("playerparticle", px, y + 78));
      // A piece that is not an UnderParticle, or is already dead, is skipped, so a burst can hold
      // fewer than ten.
      if (!u || !u->alive()) continue;
      u->vspeed = 1;
      u->gravity = 2;
      u->gravity_direction = 270;
      u->delta = 0.03;
    }
  }
};

// A camera point kept between lo and hi; where no point can keep the view inside (a view as
// large as the room, or larger), the view is centred on the room instead.
double keep_inside(double c, double lo, double hi, double room) {
  // The test comes first because std::clamp is undefined for lo above hi. With a room and a view
  // both 720 wide, CameraZoom's margin of 32 gives lo 392 and hi 328, so the answer is the centre,
  // 360.
  return lo > hi ? room / 2 : std::clamp(c, lo, hi);
}

// Follows the left square; I, O and P zoom to half, normal and double size.
class CameraZoom : public GameInstance {
 public:
  double zoomLevel = 1;
  double buff = 32;

  void on_create() override {
    visible = false;
    // The size found at creation is the base of the zoom levels, so pressing P twice gives double
    // size, not four times.
    default_w_ = rt().view().w;
    default_h_ = rt().view().h;
    cx_ = tx_ = x;
    cy_ = ty_ = y;
    work_w_ = default_w_;
    work_h_ = default_h_;
  }
  void on_step() override {
    Input& in = rt().input();
    if (in.pressed(Key::kI))
      zoomLevel = 0.5;
    else if (in.pressed(Key::kO))
      zoomLevel = 1;
    else if (in.pressed(Key::kP))
      zoomLevel = 2;
    View& v = rt().view();
    work_w_ = v.w + (default_w_ * zoomLevel - v.w) / 25;
    work_h_ = v.h + (default_h_ * zoomLevel - v.h) / 25;
    v.w = work_w_;
    v.h = work_h_;
    if (Instance* p = rt().first("player_left")) {
      tx_ = p->x;
      ty_ = p->y;
    }
    cx_ += (tx_ - cx_) / 15;
    cy_ += (ty_ - cy_) / 15;
    const RoomDef& r = rt().room_def();
    // The limits use the size just eased, and the clamped point is stored, so the camera gathers
    // no hidden distance beyond an edge that it would have to undo first.
    cx_ = keep_inside(cx_, v.w / 2 + buff, r.width - v.w / 2 - buff, r.width);
    cy_ = keep_inside(cy_, v.h / 2 + buff, r.height - v.h / 2 - buff, r.height);
    v.x = cx_ - v.w / 2;
    v.y = cy_ - v.h / 2;
  }

 private:
  double default_w_ = 0, default_h_ = 0, work_w_ = 0, work_h_ = 0;
  double cx_ = 0, cy_ = 0, tx_ = 0, ty_ = 0;
};

// Follows an `xomm`; holding I zooms far in, keeping the view's top-left corner.
class Zoom : public GameInstance {
 public:
  double zoom = 1;

  void on_create() override {
    visible = false;
    default_w_ = rt().view().w;
    default_h_ = rt().view().h;
    half_w_ = default_w_ / 2;
    half_h_ = default_h_ / 2;
    // Without an xomm the target stays at 0, 0, so the view drifts toward its top-left limits;
    // CameraZoom without a player stays at its own position.
    if (Instance* t = rt().first("xomm")) {
      tx_ = t->x;
      ty_ = t->y;
    }
    cx_ = x;
    cy_ = y;
  }
  void on_step() override {
    zoom = rt().input().held(Key::kI) ? 0.1 : 1;
    if (Instance* t = rt().first("xomm")) {
      tx_ = t->x;
      ty_ = t->y;
    }
    View& v = rt().view();
    cx_ += (tx_ - cx_) / 25;
    cy_ += (ty_ - cy_) / 25;
    v.w += (default_w_ * zoom - v.w) / 25;
    v.h += (default_h_ * zoom - v.h) / 25;
    const RoomDef& r = rt().room_def();
    // Limits and corner use the half sizes from creation rather than the current v.w and v.h,
    // which is what holds the corner still as the size changes.
    cx_ = keep_inside(cx_, half_w_, r.width - half_w_, r.width);
    cy_ = keep_inside(cy_, half_h_, r.height - half_h_, r.height);
    v.x = cx_ - half_w_;
    v.y = cy_ - half_h_;
  }

 private:
  double default_w_ = 0, default_h_ = 0, half_w_ = 0, half_h_ = 0;
  double cx_ = 0, cy_ = 0, tx_ = 0, ty_ = 0;
};

// The mark the following zoom looks at; a slow glowing dot.
class Xomm : public GameInstance {
 public:
  void on_draw() override {
    Canvas& c = rt().canvas();
    c.set_blend(BlendMode::kAdditive);
    c.disc(x, y, 18, {120, 160, 255}, kBlack);
    c.set_blend(BlendMode::kNormal);
  }
};

// Leans the view a little with the touch halves and lets it settle back.
class ViewShifter : public GameInstance {
 public:
  void on_create() override {
    visible = false;
    // x is a lean counter here, not a place: 360 is level.
    x = 360;
  }
  void on_step() override {
    const bool r = rt().input().held(Key::kRight), l = rt().input().held(Key::kLeft);
    View& v = rt().view();
    // Each 2 added to x goes with 1 taken from v.x, and the reverse, so these steps hold the view
    // (360 - x) / 2 from where it began. Holding right for 20 steps brings x to 400 and the view
    // 20 left; the next step reaches 402, and the extra unit is given back as the clamp cuts x to
    // 400.
    if (r) x += 2;
    if (l) x -= 2;
    if (x >= 360 && r && l) {
      x -= 2;
      v.x += 1;
    }
    if (x >= 360 && !r) {
      x -= 2;
      v.x += 1;
    }
    if (x <= 360 && l && r) {
      x += 2;
      v.x -= 1;
    }
    if (x <= 360 && !l) {
      x += 2;
      v.x -= 1;
    }
    if (r) v.x -= 1;
    if (l) v.x += 1;
    if (x > 400) v.x += 1;
    if (x < 320) v.x -= 1;
    x = std::clamp(x, 320.0, 400.0);
  }
};

}  // namespace

void particle_background(Game& game) {
  background_type(game, "pt_square");
}
void particle_background1(Game& game) {
  background_type(game, "pt_disc");
}
void particle_background2(Game& game) {
  background_type(game, "pt_square");
}

void register_background_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<ParticleBg>("particle_bg");
  k.add<ParticleBg1>("particle_bg1");
  k.add<ParticleBg2>("particle_bg2");
  k.add<Scintilla>("scintilla");
  k.add<CameraZoom>("camerazoom");
  k.add<Zoom>("zoom");
  k.add<Xomm>("xomm");
  k.add<ViewShifter>("xveiw_shifter");
}

}  // namespace pel
