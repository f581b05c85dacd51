#include "runtime/particles/particles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "runtime/fmath.h"
#include "runtime/wide_loop.h"

// Random draws, in the order they are taken from the world's Random (the game replays from one
// seed, so this order is part of the behaviour):
//  - update(): systems in ascending id; in each, first the streams (emitters in ascending id,
//    each emitting its count), then every older particle in emission order.
//  - each emitted particle: its region point (rectangle: x then y; ellipse: radius then angle;
//    nothing for emit() at a point), then life, speed, direction, size, orientation, and the
//    start frame only when random_frame is set.
//  - each particle update: one jitter per non-zero wobble, in the order speed, direction,
//    size, orientation. Dead particles and particles of destroyed types draw nothing.

namespace pel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
// A random start frame is drawn from this many and wrapped to the picture when drawn (the world
// sees no pictures before then); it divides evenly by every frame count up to 16.
constexpr int kFrameSpread = 720720;

// Live slot or null; ids index the slot vectors directly and are never reused.
template <typename T>
T* live(const std::vector<std::unique_ptr<T>>& slots, int id) {
  if (id < 0 || size_t(id) >= slots.size()) return nullptr;
  return slots[size_t(id)].get();
}

template <typename E>
E* live_emitter(std::vector<E>& emitters, EmitterId id) {
  if (id < 0 || size_t(id) >= emitters.size()) return nullptr;
  E& em = emitters[size_t(id)];
  return em.alive ? &em : nullptr;
}

// (cos, sin) of an angle in degrees, exact at multiples of 90 so straight motion never drifts.
Vec2 unit_vector(double degrees) {
  double d = degrees;
  if (!(d >= 0 && d < 360)) {
    d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
  }
  if (d == 0) return {1, 0};
  if (d == 90) return {0, 1};
  if (d == 180) return {-1, 0};
  if (d == 270) return {0, -1};
  return {fmath::cos(d * kDegToRad), fmath::sin(d * kDegToRad)};
}

// The small turns of a wobble rotate a unit vector by a short series (exact to the last bits
// within 5 degrees) instead of a sine and cosine per particle per frame; larger turns take the
// angle afresh (fix_large_turns).
constexpr double kSeriesTurn = 5;

// Turns each (hx, hy) by its turn in degrees, by the series: a plain loop the compiler runs
// several particles at a time.
PEL_WIDE_LOOP void turn_by_series(double* __restrict hx, double* __restrict hy,
                                  const double* __restrict turn, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const double r = turn[i] * kDegToRad, r2 = r * r;
    const double s = r * (1 - r2 / 6 * (1 - r2 / 20 * (1 - r2 / 42)));
    const double c = 1 - r2 / 2 * (1 - r2 / 12 * (1 - r2 / 30 * (1 - r2 / 56)));
    const double x = hx[i], y = hy[i];
    hx[i] = x * c - y * s;
    hy[i] = x * s + y * c;
  }
}

// Ages every slot by a frame; returns how many still live.
PEL_WIDE_LOOP size_t age_all(int* __restrict age, const int* __restrict life, size_t n) {
  size_t living = 0;
  for (size_t i = 0; i < n; ++i) {
    ++age[i];
    living += age[i] < life[i];
  }
  return living;
}

// v = std::max(0.0, v + incr + jitter), the max as a plain select (jitter null: none).
PEL_WIDE_LOOP void grow(double* __restrict v, double incr, const double* __restrict jitter,
                        size_t n) {
  if (jitter) {
    for (size_t i = 0; i < n; ++i) {
      const double g = v[i] + incr + jitter[i];
      v[i] = 0.0 < g ? g : 0.0;
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      const double g = v[i] + incr;
      v[i] = 0.0 < g ? g : 0.0;
    }
  }
}

// Each turn is incr plus its jitter (jitter null: none), added to the angle and kept.
PEL_WIDE_LOOP void add_turns(double* __restrict angle, double* __restrict turn, double incr,
                             const double* __restrict jitter, size_t n) {
  if (jitter)
    for (size_t i = 0; i < n; ++i) turn[i] = incr + jitter[i];
  else
    for (size_t i = 0; i < n; ++i) turn[i] = incr;
  for (size_t i = 0; i < n; ++i) angle[i] += turn[i];
}

// Turns every (x, y) by the same unit vector.
PEL_WIDE_LOOP void rotate(double* __restrict x, double* __restrict y, Vec2 r, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const double a = x[i], b = y[i];
    x[i] = a * r.x - b * r.y;
    y[i] = a * r.y + b * r.x;
  }
}

// A frame of gravity on the motion it has built up.
PEL_WIDE_LOOP void accumulate(double* __restrict gx, double* __restrict gy, Vec2 pull, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    gx[i] += pull.x;
    gy[i] -= pull.y;
  }
}

PEL_WIDE_LOOP void move(double* __restrict x, double* __restrict y, const double* __restrict speed,
                        const double* __restrict hx, const double* __restrict hy,
                        const double* __restrict gx, const double* __restrict gy, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    x[i] += speed[i] * hx[i] + gx[i];
    y[i] += -speed[i] * hy[i] + gy[i];
  }
}

// Where a turn was too large for the series, the vector comes afresh from the angle.
void fix_large_turns(double* hx, double* hy, const double* angle, const double* turn, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (std::abs(turn[i]) <= kSeriesTurn) continue;
    const Vec2 u = unit_vector(angle[i]);
    hx[i] = u.x;
    hy[i] = u.y;
  }
}

double mix(double a, double b, double along) {
  return a + (b - a) * along;
}

uint8_t channel(Color c, int k) {
  return k == 0 ? c.r : k == 1 ? c.g : c.b;
}

// Colour and alpha over a life: 1 stop is constant, 2 span the whole life, 3 split it in
// halves. For a whole run in plain loops: out[i] is the stops' value at life fraction t[i].
PEL_WIDE_LOOP void mix_stops(const double* __restrict t, size_t n, int stops, const double* value,
                             double* __restrict out) {
  const double a = value[0], b = value[1], c = value[2];
  if (stops <= 1) {
    for (size_t i = 0; i < n; ++i) out[i] = a;
  } else if (stops == 2) {
    for (size_t i = 0; i < n; ++i) out[i] = mix(a, b, t[i]);
  } else {
    for (size_t i = 0; i < n; ++i) {
      const bool first = t[i] < 0.5;
      out[i] = first ? mix(a, b, t[i] * 2) : mix(b, c, (t[i] - 0.5) * 2);
    }
  }
}

// A dead slot's life may be 0; its fraction is never used.
PEL_WIDE_LOOP void life_fractions(const int* __restrict age, const int* __restrict life, size_t n,
                                  double* __restrict t) {
  for (size_t i = 0; i < n; ++i) t[i] = double(age[i]) / (life[i] > 0 ? life[i] : 1);
}

// Channels lie in 0..255, so adding a half and truncating rounds as lround does.
PEL_WIDE_LOOP void channels(const double* __restrict v, size_t n, uint8_t* __restrict out) {
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(std::clamp(v[i], 0.0, 255.0) + 0.5);
}

PEL_WIDE_LOOP void alphas(const double* __restrict v, size_t n, float* __restrict out) {
  for (size_t i = 0; i < n; ++i) out[i] = clamp_alpha(v[i]);
}

int draw_frame(const ParticleType& t, int frame, int age, int frame_count, double life_t) {
  if (frame_count == 1) return 0;
  if (t.animate && t.stretch) return std::min(frame_count - 1, int(life_t * frame_count));
  if (t.animate) return (frame + age) % frame_count;
  return frame % frame_count;
}

// A particle's quad: its picture's box with the origin at the particle, scaled by its size,
// turned by its angle (plus, for a relative type, the direction it moves in) and placed at its
// position. Worked out for a whole run at once in a plain loop the compiler runs several
// particles at a time, in floats as the backends take them.
struct QuadBox {
  float x0, x1, y0, y1;  // the box's edges about its origin, before scaling
};

template <bool kRelative>
PEL_WIDE_LOOP void quad_corners(const double* __restrict x, const double* __restrict y,
                                const double* __restrict speed, const double* __restrict hx,
                                const double* __restrict hy, const double* __restrict gx,
                                const double* __restrict gy, const double* __restrict size,
                                const double* __restrict fx, const double* __restrict fy, size_t n,
                                double xscale, double yscale, QuadBox box, float* __restrict out) {
  for (size_t i = 0; i < n; ++i) {
    float c = float(fx[i]), s = float(fy[i]);
    if (kRelative) {
      // The direction of motion as (cos, sin), y up: the motion's unit vector, or at rest the
      // particle's own direction.
      const double vx = speed[i] * hx[i] + gx[i];
      const double vy = -speed[i] * hy[i] + gy[i];
      const bool moving = vx != 0 || vy != 0;
      const float ux = float(moving ? vx : hx[i]), uy = float(moving ? -vy : hy[i]);
      const float len2 = ux * ux + uy * uy;
      const float inv = 1 / std::sqrt(len2 > 0 ? len2 : 1);
      const float mx = ux * inv, my = uy * inv;
      const float tc = c * mx - s * my;
      s = s * mx + c * my;
      c = tc;
    }
    const float sx = float(size[i] * xscale), sy = float(size[i] * yscale);
    const float x0 = box.x0 * sx, x1 = box.x1 * sx, y0 = box.y0 * sy, y1 = box.y1 * sy;
    const float px = float(x[i]), py = float(y[i]);
    // Turned counterclockwise on a y-down screen: x' = cos dx + sin dy, y' = -sin dx + cos dy.
    float* q = out + i * 8;
    q[0] = px + (c * x0 + s * y0);
    q[1] = py + (-s * x0 + c * y0);
    q[2] = px + (c * x1 + s * y0);
    q[3] = py + (-s * x1 + c * y0);
    q[4] = px + (c * x1 + s * y1);
    q[5] = py + (-s * x1 + c * y1);
    q[6] = px + (c * x0 + s * y1);
    q[7] = py + (-s * x0 + c * y1);
  }
}

}  // namespace

ParticleWorld::ParticleWorld(Random& random) : random_(random) {}

ParticleSystemId ParticleWorld::create_system(int depth) {
  auto sys = std::make_unique<System>();
  sys->depth = depth;
  systems_.push_back(std::move(sys));
  return ParticleSystemId(systems_.size() - 1);
}

void ParticleWorld::destroy_system(ParticleSystemId id) {
  if (live(systems_, id)) systems_[size_t(id)].reset();
}

bool ParticleWorld::system_exists(ParticleSystemId id) const {
  return live(systems_, id) != nullptr;
}

int ParticleWorld::system_depth(ParticleSystemId id) const {
  const System* sys = live(systems_, id);
  return sys ? sys->depth : 0;
}

void ParticleWorld::clear_system(ParticleSystemId id) {
  System* sys = live(systems_, id);
  if (!sys) return;
  sys->p.each_array([](auto& a) { a.clear(); });
  sys->runs.clear();
  sys->live = 0;
}

ParticleTypeId ParticleWorld::create_type() {
  types_.push_back(std::make_unique<ParticleType>());
  return ParticleTypeId(types_.size() - 1);
}

void ParticleWorld::destroy_type(ParticleTypeId id) {
  if (live(types_, id)) types_[size_t(id)].reset();
}

ParticleType* ParticleWorld::type(ParticleTypeId id) {
  return live(types_, id);
}

void ParticleWorld::spawn(System& sys, ParticleTypeId type_id, double x, double y) {
  const ParticleType* t = live(types_, type_id);
  if (!t) return;
  const int life = std::max(1, random_.irange(t->life_min, t->life_max));
  const double speed = std::max(0.0, random_.range(t->speed_min, t->speed_max));
  const double dir = random_.range(t->dir_min, t->dir_max);
  const double size = std::max(0.0, random_.range(t->size_min, t->size_max));
  const double angle = random_.range(t->orient_min, t->orient_max);
  const int frame = t->random_frame ? random_.irange(0, kFrameSpread - 1) : 0;
  const Vec2 heading = unit_vector(dir), facing = unit_vector(angle);
  Store& p = sys.p;
  const size_t slot = p.count();
  p.x.push_back(x);
  p.y.push_back(y);
  p.speed.push_back(speed);
  p.dir.push_back(dir);
  p.hx.push_back(heading.x);
  p.hy.push_back(heading.y);
  p.gx.push_back(0);
  p.gy.push_back(0);
  p.size.push_back(size);
  p.angle.push_back(angle);
  p.fx.push_back(facing.x);
  p.fy.push_back(facing.y);
  p.life.push_back(life);
  p.age.push_back(0);
  p.frame.push_back(frame);
  ++sys.live;
  if (!sys.runs.empty() && sys.runs.back().type == type_id)
    sys.runs.back().end = slot + 1;
  else
    sys.runs.push_back({type_id, slot, slot + 1});
}

void ParticleWorld::emit_region(System& sys, const Emitter& em, ParticleTypeId type_id, int count) {
  if (!live(types_, type_id)) return;
  for (int i = 0; i < count; ++i) {
    double x, y;
    if (em.shape == EmitterShape::kEllipse) {
      // The square root spreads points evenly over the area instead of crowding the centre.
      const double r = std::sqrt(random_.unit());
      const double a = random_.unit() * 2 * kPi;
      x = (em.x1 + em.x2) / 2 + (em.x2 - em.x1) / 2 * r * fmath::cos(a);
      y = (em.y1 + em.y2) / 2 + (em.y2 - em.y1) / 2 * r * fmath::sin(a);
    } else {
      x = random_.range(em.x1, em.x2);
      y = random_.range(em.y1, em.y2);
    }
    spawn(sys, type_id, x, y);
  }
}

void ParticleWorld::emit(ParticleSystemId system, ParticleTypeId type, double x, double y,
                         int count) {
  System* sys = live(systems_, system);
  if (!sys) return;
  for (int i = 0; i < count; ++i) spawn(*sys, type, x, y);
}

EmitterId ParticleWorld::create_emitter(ParticleSystemId system) {
  System* sys = live(systems_, system);
  if (!sys) return kNoParticleId;
  sys->emitters.emplace_back();
  return EmitterId(sys->emitters.size() - 1);
}

void ParticleWorld::set_region(ParticleSystemId system, EmitterId emitter, double x1, double x2,
                               double y1, double y2, EmitterShape shape) {
  System* sys = live(systems_, system);
  if (!sys) return;
  if (Emitter* em = live_emitter(sys->emitters, emitter)) {
    em->x1 = x1;
    em->x2 = x2;
    em->y1 = y1;
    em->y2 = y2;
    em->shape = shape;
  }
}

void ParticleWorld::stream(ParticleSystemId system, EmitterId emitter, ParticleTypeId type,
                           int count) {
  System* sys = live(systems_, system);
  if (!sys) return;
  if (Emitter* em = live_emitter(sys->emitters, emitter)) {
    em->stream_type = type;
    em->stream_count = count;
  }
}

void ParticleWorld::burst(ParticleSystemId system, EmitterId emitter, ParticleTypeId type,
                          int count) {
  System* sys = live(systems_, system);
  if (!sys) return;
  if (Emitter* em = live_emitter(sys->emitters, emitter)) emit_region(*sys, *em, type, count);
}

int ParticleWorld::step_run(Store& p, const ParticleType& t, Vec2 pull, size_t begin, size_t end) {
  const size_t n = end - begin;
  const int* age = p.age.data() + begin;
  const int* life = p.life.data() + begin;
  const size_t living = age_all(p.age.data() + begin, life, n);
  if (living == 0) return 0;

  // The wobbles' random draws, in the documented order, for the particles that live on. The
  // arithmetic below runs over every slot of the run; a dead one's numbers are never drawn.
  const double wobble[4] = {t.speed_wobble, t.dir_wobble, t.size_wobble, t.orient_wobble};
  const double* jit[4] = {};
  int active[4], kinds = 0;
  for (int k = 0; k < 4; ++k) {
    if (wobble[k] == 0) continue;
    if (jitter_[k].size() < n) jitter_[k].resize(n);
    jit[k] = jitter_[k].data();
    active[kinds++] = k;
  }
  if (kinds > 0) {
    Random random = random_;  // a local copy keeps the generator's state in registers
    if (kinds == 1) {
      const double wk = wobble[active[0]];
      double* __restrict j = jitter_[active[0]].data();
      for (size_t i = 0; i < n; ++i)
        if (age[i] < life[i]) j[i] = random.range(-wk, wk);
    } else {
      for (size_t i = 0; i < n; ++i) {
        if (age[i] >= life[i]) continue;
        for (int a = 0; a < kinds; ++a) {
          const int k = active[a];
          jitter_[k][i] = random.range(-wobble[k], wobble[k]);
        }
      }
    }
    random_ = random;
  }
  // Settings that do not change (most of them, for most types) are left alone.
  if (t.speed_incr != 0 || jit[0]) grow(p.speed.data() + begin, t.speed_incr, jit[0], n);
  if (turn_.size() < n) turn_.resize(n);
  double* turn = turn_.data();
  if (t.dir_incr != 0 || jit[1]) {
    double* dir = p.dir.data() + begin;
    add_turns(dir, turn, t.dir_incr, jit[1], n);
    turn_by_series(p.hx.data() + begin, p.hy.data() + begin, turn, n);
    if (std::abs(t.dir_incr) + wobble[1] > kSeriesTurn - 1e-9)
      fix_large_turns(p.hx.data() + begin, p.hy.data() + begin, dir, turn, n);
  }
  if (t.size_incr != 0 || jit[2]) grow(p.size.data() + begin, t.size_incr, jit[2], n);
  if (t.orient_incr != 0 || jit[3]) {
    double* angle = p.angle.data() + begin;
    double* fx = p.fx.data() + begin;
    double* fy = p.fy.data() + begin;
    add_turns(angle, turn, t.orient_incr, jit[3], n);
    if (!jit[3]) {
      // One turn for all: its sine and cosine once (the blasts' 6 degrees a frame).
      rotate(fx, fy, unit_vector(t.orient_incr), n);
    } else {
      turn_by_series(fx, fy, turn, n);
      if (std::abs(t.orient_incr) + wobble[3] > kSeriesTurn - 1e-9)
        fix_large_turns(fx, fy, angle, turn, n);
    }
  }
  if (pull.x != 0 || pull.y != 0) accumulate(p.gx.data() + begin, p.gy.data() + begin, pull, n);
  move(p.x.data() + begin, p.y.data() + begin, p.speed.data() + begin, p.hx.data() + begin,
       p.hy.data() + begin, p.gx.data() + begin, p.gy.data() + begin, n);
  return int(living);
}

void ParticleWorld::compact(System& sys) {
  Store& p = sys.p;
  kept_.clear();
  size_t out = 0;
  for (size_t r = 0; r < sys.runs.size(); ++r) {
    const Run run = sys.runs[r];
    const size_t first = kept_.size();
    for (size_t i = run.begin; i < run.end; ++i)
      if (p.age[i] < p.life[i]) kept_.push_back(i);
    if (kept_.size() == first) continue;
    if (out > 0 && sys.runs[out - 1].type == run.type)
      sys.runs[out - 1].end = kept_.size();
    else
      sys.runs[out++] = {run.type, first, kept_.size()};
  }
  sys.runs.resize(out);
  const size_t n = kept_.size();
  const size_t* __restrict from = kept_.data();
  p.each_array([&](auto& a) {
    auto* __restrict v = a.data();
    for (size_t k = 0; k < n; ++k) v[k] = v[from[k]];  // from[k] >= k: forward is safe
    a.resize(n);
  });
}

void ParticleWorld::update() {
  gravity_.resize(types_.size());
  for (size_t i = 0; i < types_.size(); ++i) {
    const ParticleType* t = types_[i].get();
    if (!t || t->gravity == 0) {
      gravity_[i] = {0, 0};
      continue;
    }
    const Vec2 g = unit_vector(t->gravity_dir);
    gravity_[i] = {t->gravity * g.x, t->gravity * g.y};
  }
  for (const auto& slot : systems_) {
    if (!slot) continue;
    System& sys = *slot;
    const size_t older = sys.p.count();
    // Streams first: a particle born this frame is drawn where it was born.
    const int live_before = sys.live;
    for (const Emitter& em : sys.emitters)
      if (em.alive && em.stream_count > 0) emit_region(sys, em, em.stream_type, em.stream_count);
    int living = sys.live - live_before;  // the newborn
    for (const Run& run : sys.runs) {
      if (run.begin >= older) break;
      const size_t end = std::min(run.end, older);
      const ParticleType* t = live(types_, run.type);
      if (t) {
        living += step_run(sys.p, *t, gravity_[size_t(run.type)], run.begin, end);
      } else {
        // A destroyed type's particles go with it.
        for (size_t i = run.begin; i < end; ++i) sys.p.life[i] = 0;
      }
    }
    sys.live = living;
    // Dead slots are closed up once they are a quarter of the store: often enough that the
    // loops above run mostly over the living, rarely enough that few frames copy.
    const size_t dead = sys.p.count() - size_t(living);
    if (dead > 0 && dead * 4 >= sys.p.count()) compact(sys);
  }
}

void ParticleWorld::draw_run(const Store& p, const Run& run, const ParticleType& t,
                             const Picture& pic, Canvas& canvas) const {
  const size_t b = run.begin, n = run.end - run.begin;
  if (corners_.size() < n * 8) corners_.resize(n * 8);
  const float w = float(pic.width()), h = float(pic.height());
  const QuadBox box{-pic.xorigin, w - pic.xorigin, -pic.yorigin, h - pic.yorigin};
  (t.orient_relative ? quad_corners<true>
                     : quad_corners<false>)(p.x.data() + b, p.y.data() + b, p.speed.data() + b,
                                            p.hx.data() + b, p.hy.data() + b, p.gx.data() + b,
                                            p.gy.data() + b, p.size.data() + b, p.fx.data() + b,
                                            p.fy.data() + b, n, t.xscale, t.yscale, box,
                                            corners_.data());

  // What changes over a life is worked out per particle, the rest once for the run.
  const bool by_life = t.alpha_stops > 1 || t.color_stops > 1 || (t.animate && t.stretch);
  const int frame_count = pic.frame_count();
  const bool one_frame = frame_count == 1 || (!t.animate && !t.random_frame);
  DrawVertex look[4] = {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  auto set_look = [&](Color color, float alpha) {
    for (DrawVertex& v : look) {
      v.color = color;
      v.alpha = alpha;
    }
  };
  set_look(t.colors[0], clamp_alpha(t.alphas[0]));
  if (quads_.size() < n * 4) quads_.resize(n * 4);
  DrawVertex* q = quads_.data();
  const float* corner = corners_.data();
  const int* age = p.age.data() + b;
  const int* life = p.life.data() + b;
  // A vertex is its corner's (x, y) followed by the rest of its look, copied as two blocks.
  auto put = [&](DrawVertex* v, const float* c) {
    constexpr size_t kXY = offsetof(DrawVertex, u), kRest = sizeof(DrawVertex) - kXY;
    std::memcpy(static_cast<void*>(&v[0]), c, kXY);
    std::memcpy(static_cast<void*>(&v[1]), c + 2, kXY);
    std::memcpy(static_cast<void*>(&v[2]), c + 4, kXY);
    std::memcpy(static_cast<void*>(&v[3]), c + 6, kXY);
    std::memcpy(&v[0].u, &look[0].u, kRest);
    std::memcpy(&v[1].u, &look[1].u, kRest);
    std::memcpy(&v[2].u, &look[2].u, kRest);
    std::memcpy(&v[3].u, &look[3].u, kRest);
  };
  size_t count = 0;  // vertices gathered
  if (!by_life && one_frame) {
    // The usual run: one look and one frame for all.
    for (size_t i = 0; i < n; ++i) {
      if (age[i] >= life[i]) continue;
      put(q + count, corner + i * 8);
      count += 4;
    }
    if (count > 0) canvas.picture_quads(pic, 0, q, int(count));
    return;
  }
  // Colour and alpha over the life, for every slot at once.
  const bool changing = t.alpha_stops > 1 || t.color_stops > 1;
  double* life_t = life_t_.data();
  if (by_life) {
    for (auto* a : {&life_t_, &mixed_}) a->resize(std::max(a->size(), n));
    for (auto& a : rgb_) a.resize(std::max(a.size(), n));
    alpha_.resize(std::max(alpha_.size(), n));
    life_t = life_t_.data();
    life_fractions(age, life, n, life_t);
  }
  if (changing) {
    for (int k = 0; k < 3; ++k) {
      const double c[3] = {double(channel(t.colors[0], k)), double(channel(t.colors[1], k)),
                           double(channel(t.colors[2], k))};
      mix_stops(life_t, n, t.color_stops, c, mixed_.data());
      channels(mixed_.data(), n, rgb_[k].data());
    }
    mix_stops(life_t, n, t.alpha_stops, t.alphas, mixed_.data());
    alphas(mixed_.data(), n, alpha_.data());
  }
  int batch_frame = 0;
  for (size_t i = 0; i < n; ++i) {
    if (age[i] >= life[i]) continue;
    if (changing) set_look({rgb_[0][i], rgb_[1][i], rgb_[2][i]}, alpha_[i]);
    if (!one_frame) {
      // Quads of another frame sample another texture: what was gathered goes first.
      const int f = draw_frame(t, p.frame[b + i], age[i], frame_count, by_life ? life_t[i] : 0);
      if (f != batch_frame && count > 0) {
        canvas.picture_quads(pic, batch_frame, q, int(count));
        count = 0;
      }
      batch_frame = f;
    }
    put(q + count, corner + i * 8);
    count += 4;
  }
  if (count > 0) canvas.picture_quads(pic, batch_frame, q, int(count));
}

void ParticleWorld::draw(ParticleSystemId system, Canvas& canvas,
                         const PictureBank& pictures) const {
  const System* sys = live(systems_, system);
  if (!sys) return;
  const BlendMode before = canvas.blend();
  // A run of particles of one type shares its picture and settings and goes as one batch.
  for (const Run& run : sys->runs) {
    const ParticleType* t = live(types_, run.type);
    const Picture* pic = t ? pictures.get(t->picture) : nullptr;
    if (!pic || pic->frames.empty()) continue;
    canvas.set_blend(t->additive ? BlendMode::kAdditive : BlendMode::kNormal);
    draw_run(sys->p, run, *t, *pic, canvas);
  }
  canvas.set_blend(before);
}

std::vector<ParticleSystemId> ParticleWorld::systems() const {
  std::vector<ParticleSystemId> ids;
  each_system([&](ParticleSystemId id, int) { ids.push_back(id); });
  return ids;
}

int ParticleWorld::live_particles() const {
  int n = 0;
  for (const auto& sys : systems_)
    if (sys) n += sys->live;
  return n;
}

int ParticleWorld::live_particles(ParticleSystemId system) const {
  const System* sys = live(systems_, system);
  return sys ? sys->live : 0;
}

void ParticleWorld::destroy_all() {
  // Slots stay, emptied, so the old ids keep resolving to nothing.
  for (auto& sys : systems_) sys.reset();
  for (auto& t : types_) t.reset();
}

}  // namespace pel
