/*
 * Draws the decorative bolts as world objects and picks which of them a room gets. The simple and
 * forked bolts throw a new target in each draw, so they jump every frame. The path bolts keep
 * state between frames: a timer renews `path[0]`, the step turns the clock into the sweep
 * `weighting`, and the draw reads both, with `path[1]` as scratch room for a fork. Blending, alpha
 * and colour on the canvas are shared with other objects, so the draws that must not leak them put
 * them back.
 */
#include "effects/bolt_objects.h"

#include <algorithm>
#include <cmath>

#include "effects/bolts.h"
#include "effects/fx_pack.h"
#include "effects/lens.h"

namespace pel {

namespace {

constexpr Color kYellow{255, 255, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr double kStep = 32;

// Whole-number x in [0, 500], y in [0, 1000]: where the pack's bolts reach.
Vec2 random_target(Random& rnd) {
  // Braced initialisers are evaluated left to right, so x is drawn from the generator before y
  // under every compiler.
  return {double(rnd.irange(0, 500)), double(rnd.irange(0, 1000))};
}

// The bolts glow: added over what lies behind, then the blending is put back as found.
class Additive {
 public:
  // `before_` is read before the constructor body changes the mode. Keep the object in a named
  // variable: an unnamed temporary would restore the old blending before anything is drawn.
  explicit Additive(Canvas& c) : c_(c), before_(c.blend()) { c.set_blend(BlendMode::kAdditive); }
  ~Additive() { c_.set_blend(before_); }

 private:
  Canvas& c_;
  BlendMode before_;
};

// Without an `fx` controller in the room the answer is no, and throw_spark would find no particle
// system to emit into either.
bool sparks_on(Runtime& rt) {
  const Fx* fx = find_fx(rt);
  return fx && fx->particles != 0;
}

class OLightningSimple : public GameInstance {
 public:
  void on_draw() override {
    Canvas& c = rt().canvas();
    Additive glow(c);
    // draw_lightning_simple takes no colour and uses the canvas's, so it has to be set here.
    c.set_color(kWhite);
    const Vec2 to = random_target(rt().random());
    draw_lightning_simple(rt(), x, y, to.x, to.y, kStep, 60);
  }
};

class OLightningForked : public GameInstance {
 public:
  void on_draw() override {
    Additive glow(rt().canvas());
    const Vec2 to = random_target(rt().random());
    // The curl of the `fx` controller bends each step of the walk to one side.
    draw_lightning_forked(rt(), x, y, to.x, to.y, kStep, kYellow, 50, fx_curl(rt()),
                          rt().kind("p_metal"));
  }
};

// A path bolt's alpha breathes with its sweep.
class PathBolt : public PLightning {
 protected:
  // Full at mid-sweep and faint at both ends, so the jump from 1 back to -1 does not show in the
  // alpha: a sweep of 0 gives 1, 0.5 gives 0.6, and -1 or 1 gives 0.2.
  double alpha() const { return 0.2 + 0.8 * (1 - std::abs(weighting)); }
  KindId metal() const { return rt().kind("p_metal"); }
};

class OLightningPath : public PathBolt {
 public:
  void on_create() override {
    PathBolt::on_create();
    // Higher depths draw earlier, so this bolt lies behind the objects at depth 0 and below.
    depth = 1;
  }
  void on_draw() override {
    Additive glow(rt().canvas());
    draw_lightning_path(rt(), path[0], kStep, 32, kYellow, alpha(), &path[1], metal(),
                        sparks_on(rt()), weighting);
  }
};

class OLightningHue : public PathBolt {
  // The menu's only bolt stands in the screen's empty middle: broad enough to fill it.
  static constexpr double kMenuWidth = 88;

 public:
  void on_draw() override {
    Additive glow(rt().canvas());
    // Hues 0 to 255 go once round the wheel, so the bolt is red at both ends.
    draw_lightning_hue(rt(), path[0], kStep, kMenuWidth, 0, 255, alpha(), &path[1], metal(),
                       sparks_on(rt()), weighting);
  }
};

class OLightningColor : public PathBolt {
 public:
  void on_draw() override {
    Additive glow(rt().canvas());
    draw_lightning_color(rt(), path[0], kStep, 32, kRed, kBlue, alpha(), &path[1], metal(),
                         sparks_on(rt()), weighting);
  }
};

class OLightningFlat : public PathBolt {
 public:
  void on_draw() override {
    Additive glow(rt().canvas());
    draw_lightning_flat(rt(), path[0], kStep, 32, kWhite, alpha(), &path[1], metal(),
                        sparks_on(rt()), weighting);
  }
};

class OLightningTextured : public PathBolt {
 public:
  void on_draw() override {
    Additive glow(rt().canvas());
    draw_lightning_textured(rt(), path[0], kStep, 32, kWhite, alpha(), &path[1], metal(), false,
                            rt().picture("bg_bolt"), weighting);
  }
};

// A colour bolt with a lens ribbon along it that bends the picture beneath.
class OLightningMagnify : public PathBolt {
 public:
  void on_create() override {
    PathBolt::on_create();
    // The width, 32 up to 64, goes into the shared globals and is read again at each draw, while
    // `lens_step_` keeps the value from creation. A later change to the global alters the ribbon's
    // width but not its step.
    G().lens_width = 32 + rt().random().random(32);
    lens_step_ = G().lens_width;
  }
  void on_draw() override {
    Additive glow(rt().canvas());
    draw_lightning_color(rt(), path[0], kStep, 32, kYellow, kRed, alpha(), &path[1], metal(),
                         sparks_on(rt()), weighting);
  }
  void on_draw_gui() override {
    const View& v = rt().view();
    const WordCover cover(rt());
    // This draws in screen space, so the view's corner is subtracted from the world path. The lens
    // strength follows a quarter of the sweep, and its alpha is the same formula as alpha()
    // written out.
    draw_magnify_path_simple(rt(), -v.x, -v.y, path[0], lens_step_, G().lens_width,
                             world_texture(rt()), weighting / 4, kWhite, kWhite,
                             1 - 0.8 * std::abs(weighting), weighting, &cover);
  }

 private:
  double lens_step_ = 32;
};

class PLightning1 : public PLightning {
 protected:
  const char* curl_from() const override { return "fx1"; }
};

// A metal marker: bolts that fork look for one in reach.
class PMetal : public GameInstance {
 public:
  void on_draw() override { rt().canvas().disc(x, y, 16, kWhite, kBlack); }
};

// A flash over the whole view that fades by a fifth each frame.
class OLightningFlash : public GameInstance {
 public:
  void on_step() override {
    image_alpha *= 0.8;
    // From an alpha of 1 the flash lasts 18 steps: after 17 it is still about 0.0225, after 18
    // about 0.018, and the object goes.
    if (image_alpha < 0.02) rt().destroy(*this);
  }
  void on_draw() override {}
  void on_draw_gui() override {
    Canvas& c = rt().canvas();
    // Alpha and colour are saved first because the full-screen rectangle replaces both.
    const float a = c.alpha();
    const Color col = c.color();
    c.set_alpha(float(image_alpha));
    c.set_color(image_blend);
    c.rectangle(0, 0, kScreenW, kScreenH, false);
    c.set_alpha(a);
    c.set_color(col);
  }
};

// The pointer's own object: five frames after it appears, the ring bolt joins it.
class Mouse : public GameInstance {
 public:
  void on_create() override { set_timer(0, 5); }
  void on_begin_step() override { follow(); }
  void on_timer(int index) override {
    if (index == 0) rt().create("o_lightning_circle", x, y);
  }
  void on_draw() override {}

 private:
  void follow() {
    const Vec2 p = rt().input().pointer();
    const Vec2 at = rt().screen_to_room(p.x, p.y);
    x = at.x;
    y = at.y;
  }
};

// A ring bolt about the pointer, blended between two random circles by a fast sweep; its
// sparks and forks thicken as the pointer moves right.
class OLightningCircle : public GameInstance {
 public:
  void on_create() override {
    update_speed_ = 2 + rt().random().random(2);
    spin_ = rt().random().chance(2) ? 1 : -1;
    renew();
    set_timer(0, 1);
  }
  void on_timer(int index) override {
    if (index != 0) return;
    renew();
    // With a speed between 2 and 4 the wait comes to 1 to 5 frames; the floor of 1 catches sums
    // that truncate to 0.
    set_timer(0, std::max(1, int(update_speed_ / 3 + rt().random().random(update_speed_))));
  }
  void on_begin_step() override {
    const Vec2 p = rt().input().pointer();
    const Vec2 at = rt().screen_to_room(p.x, p.y);
    x = at.x;
    y = at.y;
    image_angle += spin_;
    // The sweep runs through its range every 400 ms and is mapped to a blend weight from 0 to 1.
    // The blend is rebuilt each frame, so circles renewed by the timer show at once.
    const double sweep = std::fmod(rt().clock_ms() / 200, 2) - 1;
    path_interpolate(circle_[0], circle_[1], kPoints, (sweep + 1) / 2, path_[0]);
  }
  void on_draw() override {
    const double room_w = rt().room_def().width;
    // In a room 1000 wide, x = 500 gives 300 / 600 = 0.5 and so 15 segments. At x = 200 or less
    // the count is 0 and draw_lightning_ring draws nothing. The floor of 1 avoids dividing by zero
    // in a room 400 wide.
    const double level = std::clamp((x - 200) / std::max(1.0, room_w - 400), 0.0, 1.0);
    Additive glow(rt().canvas());
    // The whole ring, once round.
    draw_lightning_ring(rt(), x, y, path_[0], 0, 1, 30 * level, 15, image_angle, kYellow, 1,
                        &path_[1], rt().kind("p_metal"), sparks_on(rt()));
  }

 private:
  static constexpr int kPoints = 30;
  void renew() {
    // Each point gets a radius between 80 and 100 about the origin; the ring's centre is added
    // only when it is drawn.
    for (Path& c : circle_) path_random_circle1(rt().random(), c, 0, 0, 80, 100, 0, kPoints, 1, 1);
  }
  double update_speed_ = 2;
  double spin_ = 1;
  Path circle_[2];
  Path path_[2];
};

}  // namespace

void PLightning::on_create() {
  for (Path& p : path) {
    p.set_smooth(true);
    p.set_closed(false);
  }
  update_speed = 30;
  set_timer(0, 2);
}

void PLightning::on_timer(int index) {
  if (index != 0) return;
  Random& rnd = rt().random();
  const Vec2 to = random_target(rnd);
  path_random(rnd, x, y, to.x, to.y, path[0], kStep, 60, fx_curl(rt(), curl_from()));
  // The timer is set again on each firing, which keeps the renewals going.
  set_timer(0, std::max(1, int(update_speed / 3 + rnd.random(update_speed))));
}

void PLightning::on_step() {
  // At a speed of 30 one sweep takes 1200 ms, so 900 ms gives 1.5 - 1 = 0.5. It comes from the
  // shared clock, so bolts of equal speed sway together.
  weighting = std::fmod(rt().clock_ms() / (update_speed * 20), 2) - 1;
}

const std::vector<const char*>& fx_bolts_for_room(const std::string& room) {
  // Static lists, so the returned reference stays valid after the call.
  static const std::vector<const char*> kNone, kMenu{"o_lightning_hue"},
      kPlay{"o_lightning_simple", "o_lightning_forked"},
      kScreens{"o_lightning_path", "o_lightning_magnify"};
  if (room == "menuu") return kMenu;
  for (const char* r :
       {"game_playHD", "game_playHD1", "game_playHD2", "game_playHD3", "game_playHD5",
        "game_playHD7", "game_playHD11", "game_playHD13", "game_playHD16"})
    if (room == r) return kPlay;
  if (room == "home") return kScreens;
  // Covers `levelcomplete` without a number and `levelcomplete1` to `levelcomplete7`.
  for (int i = 0; i <= 7; ++i)
    if (room == (i == 0 ? std::string("levelcomplete") : "levelcomplete" + std::to_string(i)))
      return kScreens;
  return kNone;
}

void register_bolt_object_kinds(Runtime& rt) {
  // Objects are created by these names, so they must match the strings in fx_bolts_for_room and in
  // Mouse.
  Kinds& k = rt.kinds();
  k.add<OLightningSimple>("o_lightning_simple");
  k.add<OLightningForked>("o_lightning_forked");
  k.add<PLightning>("p_lightning");
  k.add<PLightning1>("p_lightning1");
  k.add<OLightningPath>("o_lightning_path", "p_lightning");
  k.add<OLightningHue>("o_lightning_hue", "p_lightning");
  k.add<OLightningColor>("o_lightning_color", "p_lightning");
  k.add<OLightningFlat>("o_lightning_flat", "p_lightning");
  k.add<OLightningTextured>("o_lightning_textured", "p_lightning");
  k.add<OLightningMagnify>("o_lightning_magnify", "p_lightning");
  k.add<PMetal>("p_metal");
  k.add<OLightningFlash>("o_lightning_flash");
  k.add<Mouse>("mouse");
  k.add<OLightningCircle>("o_lightning_circle");
}

}  // namespace pel
