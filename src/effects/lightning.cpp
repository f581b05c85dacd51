/*
 * Draws jagged random bolts as chains of short lines, and defines objects that redraw such bolts
 * on each draw. The geometry is all in bolt; draw_lightning and draw_lightning_home only fix the
 * alpha and width of its first pass. The objects look up their anchor instances on every draw, set
 * additive blending and a colour, then call draw_lightning once per strand. That order matters,
 * because bolt takes colour and blending from the canvas as it finds them.
 */
#include "effects/lightning.h"

#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr int kMaxSegments = 5000;  // bounds the work when a caller passes tiny steps
constexpr double kPi = 3.14159265358979323846;

// Steps along the straight line by random distances, pushes each bend sideways and ends exactly on
// (x2, y2). A bolt no longer than its first step is one straight segment and also returns 0.
int bolt(Runtime& rt, double x1, double y1, double x2, double y2, double step_min, double step_max,
         double off_min, double off_max, double first_alpha, double first_width) {
  const View& v = rt.view();
  if (std::max(x1, x2) < v.x - 10 || std::max(y1, y2) < v.y - 10 ||
      std::min(x1, x2) > v.x + v.w + 10 || std::min(y1, y2) > v.y + v.h + 10)
    return 0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends give no direction, and the divisions by length below would be by zero.
  if (length == 0) return 0;
  // Along the bolt and sideways, for y down.
  const double ax = dx / length, ay = dy / length;
  const double sx = ay, sy = -ax;
  Canvas& c = rt.canvas();
  Random& rnd = rt.random();
  // Read before the loop because both passes overwrite it; each scales this value, so a half-faded
  // canvas gives a half-faded bolt.
  const float alpha = c.alpha();
  // Each pass's strands join into one seamless polyline, and the bolt is one batch.
  LineBatch batch(c);
  double px = x1, py = y1;
  int bends = 0;
  double d = rnd.range(step_min, step_max);
  // Steps of zero would never bring d to length, so the cap is what ends such a bolt.
  for (int i = 0; i < kMaxSegments; ++i) {
    const double s = rnd.chance(2) ? -1 : 1;
    // With offsets 1 and 100, u at 0.5 and d halfway, the bend lies 1 - 99 * 0.5 = -48.5 units off
    // the line, and s may flip its side.
    const double u = rnd.unit();
    // Zero at both ends, widest in the middle.
    const double r = s * (off_min - (off_max - off_min) * u * fmath::sin(kPi * d / length));
    double qx = x2, qy = y2;
    if (d < length) {
      qx = x1 + ax * d + sx * r;
      qy = y1 + ay * d + sy * r;
    }
    c.set_alpha(float(first_alpha * alpha));
    c.line(px, py, qx, qy, first_width);
    c.set_alpha(float(0.7 * alpha));
    c.line(px, py, qx, qy, 2);
    if (d >= length) break;
    px = qx;
    py = qy;
    ++bends;
    d += rnd.range(step_min, step_max);
  }
  c.set_alpha(alpha);
  return bends;
}

// The bolt between two instances, 38 below their origins, while both exist.
class PairBolt : public GameInstance {
 public:
  void on_draw() override {
    Instance* a = rt().first(from_);
    Instance* b = rt().first(to_);
    if (!a || !b) return;
    Canvas& c = rt().canvas();
    // The strands glow: added over what lies behind, then the blending is put back as found.
    const BlendMode before = c.blend();
    c.set_blend(BlendMode::kAdditive);
    c.set_color(look_.ltng_color);
    for (int i = 0; i < look_.ltng_count; ++i)
      draw_lightning(rt(), a->x, a->y + 38, b->x, b->y + 38, look_.ltng_xmin, look_.ltng_xmax,
                     look_.ltng_ymin, look_.ltng_ymax);
    c.set_blend(before);
  }
  void on_room_end() override { rt().destroy(*this); }

 protected:
  PairBolt(const char* from, const char* to, BoltLook look) : from_(from), to_(to), look_(look) {}

 private:
  // Only the pointers are kept, so the names must outlive the object; the literals passed below
  // do.
  const char* from_;
  const char* to_;
  BoltLook look_;
};

class Lightning : public PairBolt {
 public:
  Lightning() : PairBolt("player_left", "player_right", {20, 50, 1, 100, {255, 255, 0}, 8}) {}
};

class LightingYellow : public PairBolt {
 public:
  LightingYellow() : PairBolt("power_pleft", "power_pright", {20, 50, 1, 25, {238, 240, 255}, 3}) {}
};

// The long bolt behind the still home-screen pair.
class HomeLightning : public GameInstance {
 public:
  void on_draw() override {
    Instance* p = rt().first("h_player_left");
    if (!p) return;
    Canvas& c = rt().canvas();
    const BlendMode before = c.blend();
    c.set_blend(BlendMode::kAdditive);
    c.set_color(kLook.ltng_color);
    for (int i = 0; i < kLook.ltng_count; ++i)
      draw_lightning(rt(), p->x - 800, p->y + 50, p->x + 800, p->y + 50, kLook.ltng_xmin,
                     kLook.ltng_xmax, kLook.ltng_ymin, kLook.ltng_ymax);
    c.set_blend(before);
  }
  void on_room_end() override { rt().destroy(*this); }

 private:
  // Steps of 50 to 100 over the 1600 units drawn give each strand 15 to 31 bends.
  static constexpr BoltLook kLook{50, 100, 1, 50, {238, 240, 255}, 3};
};
}  // namespace

int draw_lightning(Runtime& rt, double x1, double y1, double x2, double y2, double step_min,
                   double step_max, double off_min, double off_max) {
  return bolt(rt, x1, y1, x2, y2, step_min, step_max, off_min, off_max, 0.2, 1.7);
}

int draw_lightning_home(Runtime& rt, double x1, double y1, double x2, double y2, double step_min,
                        double step_max, double off_min, double off_max) {
  return bolt(rt, x1, y1, x2, y2, step_min, step_max, off_min, off_max, 0.3, 2);
}

void register_lightning_kinds(Runtime& rt) {
  rt.kinds().add<Lightning>("lightning");
  rt.kinds().add<LightingYellow>("lighting_yellow");
  rt.kinds().add<HomeLightning>("home_lightning");
}

}  // namespace pel
