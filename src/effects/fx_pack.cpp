#include "effects/fx_pack.h"

#include <algorithm>
#include <cmath>

#include "effects/bolt_objects.h"
#include "effects/fx_rooms.h"
#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
// Sparks fly in front of the play objects.
constexpr int kSparkDepth = -100;
// A walk may wander this many times its straight steps before it gives up and jumps.
constexpr int kWalkSlack = 4;
constexpr int kMaxWalkSteps = 4000;

// Sets the look a spark type starts with. throw_spark later replaces alpha, colours, sizes, speeds
// and direction; picture, scale, blend, orientation and the life of 1 to 10 stay as set here.
void make_spark_type(ParticleType& t, PictureId shape) {
  t.picture = shape;
  t.size_min = t.size_max = 1;
  t.size_incr = -0.1;
  t.xscale = 0.9;
  t.yscale = 0.1;
  t.set_alpha2(1, 0);
  t.orient_relative = true;
  t.orient_min = t.orient_max = 0;
  t.additive = true;
  t.life_min = 1;
  t.life_max = 10;
  t.speed_min = 10;
  t.speed_max = 30;
  t.speed_incr = -1;
  t.speed_wobble = 2;
}

void throw_spark(Runtime& rt, bool streak, double x, double y, double direction, double spread,
                 double n, double f, Color colour, double alpha, double shown) {
  Random& rnd = rt.random();
  if (!(n > 0) || !std::isfinite(n) || !rnd.chance(n)) return;
  Fx* fx = find_fx(rt);
  if (!fx) return;
  ParticleType* t = rt.particles().type(streak ? fx->lsparks : fx->cubesparks);
  if (!t) return;
  t->set_alpha2(alpha * (0.5 + rnd.random(0.5)) * shown, 0);
  t->colors[0] = kWhite;
  t->colors[1] = colour;
  t->color_stops = 2;
  t->size_min = (streak ? 1.2 : 1.3) - f;
  t->size_max = 2 - f;
  t->size_incr = -0.1;
  t->speed_min = 10;
  t->speed_max = 30 / (2 * f + 1);
  t->speed_incr = -1;
  t->speed_wobble = 2;
  t->dir_min = direction - spread;
  t->dir_max = direction + spread;
  t->dir_wobble = 1;
  rt.particles().emit(fx->system, streak ? fx->lsparks : fx->cubesparks, x, y, 1);
}

}  // namespace

// Spreads the result evenly from t down to -t: for t = 30, a unit() of 0.75 gives 30 - 45 = -15.
double tolerance(Random& rnd, double t) {
  return t - rnd.unit() * 2 * t;
}

// The hue circle is 255 long and wraps both ways, so blends may run past its ends. Hue 64 lies
// 1.506 sectors in, which gives {126, 255, 0}; hue -64 becomes 191 and gives {126, 0, 255}.
Color hue_color(double hue) {
  double h = std::fmod(hue, 255.0);
  if (h < 0) h += 255;
  const double sector = h / 255 * 6;
  // A tiny negative hue can round to exactly 255 above, which makes sector 6; the remainder brings
  // it back to red.
  const int i = int(sector) % 6;
  const double t = sector - std::floor(sector);
  auto b = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  switch (i) {
    case 0:
      return {255, b(t), 0};
    case 1:
      return {b(1 - t), 255, 0};
    case 2:
      return {0, 255, b(t)};
    case 3:
      return {0, b(1 - t), 255};
    case 4:
      return {b(t), 0, 255};
    default:
      return {255, 0, b(1 - t)};
  }
}

Color random_color(Random& rnd) {
  return hue_color(rnd.random(255));
}

// A t outside 0 to 1 carries on past the colours, and the clamp keeps each channel in range. From
// 200 to 100, t = 0.25 gives 175.
Color mix_color(Color a, Color b, double t) {
  auto m = [t](uint8_t x, uint8_t y) {
    return uint8_t(std::lround(std::clamp(x + (double(y) - x) * t, 0.0, 255.0)));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

double point_direction(double x1, double y1, double x2, double y2) {
  return fmath::atan2(-(y2 - y1), x2 - x1) / kRad;
}

Vec2 along(double length, double direction) {
  return {length * fmath::cos(direction * kRad), -length * fmath::sin(direction * kRad)};
}

int walk_step_bound(double distance, double step) {
  if (!(step > 0)) return 0;
  // Capped before the conversion, since a huge quotient would not fit an int. A distance of 100 in
  // steps of 10 allows 10 * 4 + 16 = 56 steps.
  const double straight = std::min(distance / step, double(kMaxWalkSteps));
  return std::min(kMaxWalkSteps, int(std::ceil(straight)) * kWalkSlack + 16);
}

void path_random(Random& rnd, double x1, double y1, double x2, double y2, Path& path, double step,
                 double spread, double turn) {
  spread = std::clamp(spread, -60.0, 60.0);
  path.clear();
  path.set_closed(false);
  double x = x1, y = y1;
  const int bound = walk_step_bound(fmath::hypot(x2 - x1, y2 - y1), step);
  for (int i = 0; i < bound && fmath::hypot(x2 - x, y2 - y) > step; ++i) {
    path.add(x, y, tolerance(rnd, spread * step / 30));
    const Vec2 d = along(step, point_direction(x, y, x2, y2) + turn + tolerance(rnd, spread));
    x += d.x;
    y += d.y;
  }
  path.add(x2, y2, 0);
}

void path_random_circle1(Random& rnd, Path& path, double cx, double cy, double r1, double r2,
                         double start, int count, double xscale, double yscale) {
  path.clear();
  path.set_closed(true);
  count = std::max(count, 1);
  for (int i = 0; i < count; ++i) {
    // The full turn is left out because the path is closed: from start 0, four points lie at -360,
    // -270, -180 and -90.
    const double a = start - 360 + 360.0 * i / count;
    const double r = r2 - rnd.random(r2 - r1);
    const Vec2 d = along(r, a);
    // The value is the radius before scaling, which is what draw_lightning_ring reads.
    path.add(cx + d.x * xscale, cy + d.y * yscale, r);
  }
}

void path_interpolate(const Path& a, const Path& b, int count, double w, Path& out) {
  out.clear();
  out.set_closed(false);
  count = std::max(count, 1);
  // Samples both paths at count + 1 equal fractions, so they need not have the same number of
  // points.
  for (int i = 0; i <= count; ++i) {
    const double f = double(i) / count;
    const PathPoint pa = a.at(f), pb = b.at(f);
    out.add(pa.x + (pb.x - pa.x) * w, pa.y + (pb.y - pa.y) * w,
            pb.value + (pa.value - pb.value) * w);
  }
}

// --- The controller ------------------------------------------------------------------------

void Fx::load_particles() {
  release();
  ParticleWorld& pw = rt().particles();
  system = pw.create_system(kSparkDepth);
  lsparks = pw.create_type();
  cubesparks = pw.create_type();
  // The showcases are there to show the sparks off; on the game's screens they stay small,
  // since they fly out over the words the bolts pass behind.
  const bool show = is_showcase_room(rt().room_name());
  make_spark_type(*pw.type(lsparks), rt().picture(show ? "pt_sphere_bright" : "pt_sphere"));
  make_spark_type(*pw.type(cubesparks), rt().picture("pt_cube"));
}

void Fx::release() {
  ParticleWorld& pw = rt().particles();
  pw.destroy_system(system);
  pw.destroy_type(lsparks);
  pw.destroy_type(cubesparks);
  // Cleared so that load_particles, which releases first, does not destroy the same ids twice.
  system = lsparks = cubesparks = kNoParticleId;
}

void Fx::on_create() {
  // The grid goes under everything else the world draws.
  depth = 1000000;
  // The grid is the showcases' alone; in the game's rooms the controller only places bolts.
  visible = is_showcase_room(rt().room_name());
  // The spark types and the curl are ready before the bolts are created below, as sparks and walks
  // read them from this controller.
  load_particles();
  curl = 0;
  particles = 1;
  for (const char* kind : fx_bolts_for_room(rt().room_name())) rt().create(kind, x, y);
}

void Fx::on_room_start() {
  stand_quit_question(rt());
}

void Fx::on_step() {
  if (!developer_keys(game())) return;
  for (const Vec2& p : rt().input().secondary_presses()) {
    const Vec2 at = rt().screen_to_room(p.x, p.y);
    rt().create("p_metal", at.x, at.y);
  }
}

void Fx::on_key_pressed(Key key) {
  if (!developer_keys(game())) return;
  if (key == Key::kP) particles = particles != 0 ? 0 : 1;
  if (key == Key::kSpace) rt().room_restart();
}

void Fx::on_wheel(int delta) {
  if (developer_keys(game())) curl += delta;
}

void Fx::on_draw() {
  draw_grid(rt());
}

void draw_grid(Runtime& rt) {
  Canvas& c = rt.canvas();
  const RoomDef& r = rt.room_def();
  c.set_color({64, 64, 64});
  // Including the far edge closes the grid: a room 640 wide gets 21 upright lines.
  for (int gx = 0; gx <= r.width; gx += 32) c.line(gx, 0, gx, r.height, 1);
  for (int gy = 0; gy <= r.height; gy += 32) c.line(0, gy, r.width, gy, 1);
  c.set_color(kWhite);
}

Fx* find_fx(Runtime& rt, std::string_view kind) {
  // The cast gives null both when no instance exists and when the kind belongs to another class.
  return dynamic_cast<Fx*>(rt.first(kind));
}

double fx_curl(Runtime& rt, std::string_view kind) {
  const Fx* fx = find_fx(rt, kind);
  return fx ? fx->curl : 0;
}

void create_lsparks(Runtime& rt, double x, double y, double direction, double spread, double n,
                    double f, Color colour, double alpha, double shown) {
  throw_spark(rt, true, x, y, direction, spread, n, f, colour, alpha, shown);
}

void create_blocksparks(Runtime& rt, double x, double y, double direction, double spread, double n,
                        double f, Color colour, double alpha, double shown) {
  throw_spark(rt, false, x, y, direction, spread, n, f, colour, alpha, shown);
}

Instance* attractor_within(Runtime& rt, KindId kind, double x, double y, double r) {
  if (kind == kNoKind) return nullptr;
  Instance* best = nullptr;
  double best_d = r;
  rt.each(kind, [&](Instance& in) {
    const double d = fmath::hypot(in.x - x, in.y - y);
    if (d <= best_d) {
      best_d = d;
      best = &in;
    }
  });
  return best;
}

void stand_quit_question(Runtime& rt) {
  // The home screen and the rooms the game pauses in have their own controller on this key
  // (where the game pauses, Escape opens the pause). The
  // question itself is a screen's kind, made by name. It stands from the room's start, not
  // from the key: made then, it would take an id and a trace line from the game that a no
  // goes back to.
  if (rt.exists("pause_controller") || rt.exists("fx_question")) return;
  rt.create("fx_question", 0, 0);
}

void register_fx_kinds(Runtime& rt) {
  rt.kinds().add<Fx>("fx");
  // The second controller, whose curl the walks of `p_lightning1` follow.
  rt.kinds().add<Fx>("fx1");
  register_bolt_object_kinds(rt);
}

}  // namespace pel
