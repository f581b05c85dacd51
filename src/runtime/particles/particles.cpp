#include "runtime/particles/particles.h"

#include <algorithm>
#include <cmath>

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
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d == 0) return {1, 0};
  if (d == 90) return {0, 1};
  if (d == 180) return {-1, 0};
  if (d == 270) return {0, -1};
  return {std::cos(d * kDegToRad), std::sin(d * kDegToRad)};
}

// The heading after a turn of `turn` degrees to `dir`. The small turns of a wobble rotate the
// vector by a short series (exact to the last bits within 5 degrees) instead of a sine and
// cosine per particle per frame; larger turns take the angle afresh.
Vec2 turned(Vec2 heading, double dir, double turn) {
  if (std::abs(turn) > 5) return unit_vector(dir);
  const double r = turn * kDegToRad, r2 = r * r;
  const double s = r * (1 - r2 / 6 * (1 - r2 / 20 * (1 - r2 / 42)));
  const double c = 1 - r2 / 2 * (1 - r2 / 12 * (1 - r2 / 30 * (1 - r2 / 56)));
  return {heading.x * c - heading.y * s, heading.x * s + heading.y * c};
}

double jitter(Random& random, double wobble) {
  return wobble != 0 ? random.range(-wobble, wobble) : 0.0;
}

// What a step needs of a type, copied out once per run of particles of that type so the loop
// reads locals instead of reloading the type through a reference the particle writes could alias.
struct Motion {
  double speed_incr, speed_wobble, dir_incr, dir_wobble, size_incr, size_wobble, orient_incr,
      orient_wobble;
  bool speed_changes, dir_changes, size_changes, orient_changes;
  Vec2 gravity;  // the type's pull as a vector, worked out once a frame for the whole type

  Motion(const ParticleType& t, Vec2 pull)
      : speed_incr(t.speed_incr),
        speed_wobble(t.speed_wobble),
        dir_incr(t.dir_incr),
        dir_wobble(t.dir_wobble),
        size_incr(t.size_incr),
        size_wobble(t.size_wobble),
        orient_incr(t.orient_incr),
        orient_wobble(t.orient_wobble),
        // Settings that do not change (most of them, for most types) are left alone.
        speed_changes(t.speed_incr != 0 || t.speed_wobble != 0),
        dir_changes(t.dir_incr != 0 || t.dir_wobble != 0),
        size_changes(t.size_incr != 0 || t.size_wobble != 0),
        orient_changes(t.orient_incr != 0 || t.orient_wobble != 0),
        gravity(pull) {}
};

// Ages and moves a particle by one frame; false when its life is over.
bool step(Particle& p, const Motion& m, Random& random) {
  if (++p.age >= p.life) return false;
  if (m.speed_changes)
    p.speed = std::max(0.0, p.speed + m.speed_incr + jitter(random, m.speed_wobble));
  if (m.dir_changes) {
    const double turn = m.dir_incr + jitter(random, m.dir_wobble);
    p.dir += turn;
    p.heading = turned(p.heading, p.dir, turn);
  }
  if (m.size_changes) p.size = std::max(0.0, p.size + m.size_incr + jitter(random, m.size_wobble));
  if (m.orient_changes) p.angle += m.orient_incr + jitter(random, m.orient_wobble);
  p.vx_gravity += m.gravity.x;
  p.vy_gravity -= m.gravity.y;
  p.x += p.speed * p.heading.x + p.vx_gravity;
  p.y += -p.speed * p.heading.y + p.vy_gravity;
  return true;
}

// Which two stops a life fraction t lies between, and how far along: 1 stop is constant,
// 2 span the whole life, 3 split it in halves.
struct Span {
  int from = 0;
  int to = 0;
  double along = 0;
};

Span span(int stops, double t) {
  if (stops <= 1) return {0, 0, 0};
  if (stops == 2) return {0, 1, t};
  if (t < 0.5) return {0, 1, t * 2};
  return {1, 2, (t - 0.5) * 2};
}

double mix(double a, double b, double along) {
  return a + (b - a) * along;
}

// Channels lie in 0..255, so adding a half and truncating rounds as lround does.
uint8_t mix_channel(uint8_t a, uint8_t b, double along) {
  return uint8_t(std::clamp(mix(a, b, along), 0.0, 255.0) + 0.5);
}

Color mix(Color a, Color b, double along) {
  return {mix_channel(a.r, b.r, along), mix_channel(a.g, b.g, along), mix_channel(a.b, b.b, along)};
}

Color color_at(const ParticleType& t, double life_t) {
  if (t.color_stops <= 1) return t.colors[0];
  const Span s = span(t.color_stops, life_t);
  return mix(t.colors[s.from], t.colors[s.to], s.along);
}

double alpha_at(const ParticleType& t, double life_t) {
  if (t.alpha_stops <= 1) return t.alphas[0];
  const Span s = span(t.alpha_stops, life_t);
  return mix(t.alphas[s.from], t.alphas[s.to], s.along);
}

// atan2 in degrees, to within about 1e-13 of the library's: two half-angle steps bring the
// tangent below tan(pi / 16), where a short odd series is exact to the last bits that matter.
// A library atan2 per particle per frame was the largest single cost of a busy frame.
double atan2_degrees(double y, double x) {
  const double ax = std::abs(x), ay = std::abs(y);
  const bool steep = ay > ax;
  double z = steep ? ax / ay : ay / ax;  // in [0, 1]
  z = z / (1 + std::sqrt(1 + z * z));
  z = z / (1 + std::sqrt(1 + z * z));
  const double z2 = z * z;
  double a =
      z *
      (1 +
       z2 * (-1.0 / 3 +
             z2 * (1.0 / 5 +
                   z2 * (-1.0 / 7 +
                         z2 * (1.0 / 9 +
                               z2 * (-1.0 / 11 + z2 * (1.0 / 13 + z2 * (-1.0 / 15 + z2 / 17))))))));
  a *= 4;
  if (steep) a = kPi / 2 - a;
  if (x < 0) a = kPi - a;
  return (std::signbit(y) ? -a : a) / kDegToRad;
}

// Direction the particle last moved in (its speed plus gravity), or its own direction at rest.
double motion_direction(const Particle& p) {
  const double vx = p.speed * p.heading.x + p.vx_gravity;
  const double vy = -p.speed * p.heading.y + p.vy_gravity;
  if (vx == 0 && vy == 0) return p.dir;
  return atan2_degrees(-vy, vx);
}

int draw_frame(const Particle& p, const ParticleType& t, int frame_count, double life_t) {
  if (frame_count == 1) return 0;
  if (t.animate && t.stretch) return std::min(frame_count - 1, int(life_t * frame_count));
  if (t.animate) return (p.frame + p.age) % frame_count;
  return p.frame % frame_count;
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
  if (System* sys = live(systems_, id)) sys->particles.clear();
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
  Particle p;
  p.x = x;
  p.y = y;
  p.life = std::max(1, random_.irange(t->life_min, t->life_max));
  p.speed = std::max(0.0, random_.range(t->speed_min, t->speed_max));
  p.dir = random_.range(t->dir_min, t->dir_max);
  p.heading = unit_vector(p.dir);
  p.size = std::max(0.0, random_.range(t->size_min, t->size_max));
  p.angle = random_.range(t->orient_min, t->orient_max);
  p.frame = t->random_frame ? random_.irange(0, kFrameSpread - 1) : 0;
  p.type = type_id;
  sys.particles.push_back(p);
}

void ParticleWorld::emit_region(System& sys, const Emitter& em, ParticleTypeId type_id, int count) {
  if (!live(types_, type_id)) return;
  for (int i = 0; i < count; ++i) {
    double x, y;
    if (em.shape == EmitterShape::kEllipse) {
      // The square root spreads points evenly over the area instead of crowding the centre.
      const double r = std::sqrt(random_.unit());
      const double a = random_.unit() * 2 * kPi;
      x = (em.x1 + em.x2) / 2 + (em.x2 - em.x1) / 2 * r * std::cos(a);
      y = (em.y1 + em.y2) / 2 + (em.y2 - em.y1) / 2 * r * std::sin(a);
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
    const size_t older = sys.particles.size();
    // Streams first: a particle born this frame is drawn where it was born.
    for (const Emitter& em : sys.emitters)
      if (em.alive && em.stream_count > 0) emit_region(sys, em, em.stream_type, em.stream_count);
    // Stable compaction keeps the emission order, which is the draw order.
    // Particles come in runs of one type (a burst or a stream's emission), each stepped in a
    // tight loop with the type's settings held in locals.
    std::vector<Particle>& ps = sys.particles;
    size_t kept = 0;
    for (size_t i = 0; i < older;) {
      const ParticleTypeId id = ps[i].type;
      size_t end = i + 1;
      while (end < older && ps[end].type == id) ++end;
      const ParticleType* t = live(types_, id);
      if (t) {
        const Motion m(*t, gravity_[size_t(id)]);
        for (; i < end; ++i) {
          if (!step(ps[i], m, random_)) continue;
          if (kept != i) ps[kept] = ps[i];
          ++kept;
        }
      }
      i = end;
    }
    for (size_t i = older; i < ps.size(); ++i, ++kept)
      if (kept != i) ps[kept] = ps[i];
    ps.resize(kept);
  }
}

void ParticleWorld::draw(ParticleSystemId system, Canvas& canvas,
                         const PictureBank& pictures) const {
  const System* sys = live(systems_, system);
  if (!sys) return;
  const BlendMode before = canvas.blend();
  // A run of particles of one type shares its picture and settings, worked out once; within a
  // run only what changes over a life is worked out per particle.
  const std::vector<Particle>& ps = sys->particles;
  for (size_t i = 0; i < ps.size();) {
    const ParticleTypeId id = ps[i].type;
    size_t end = i + 1;
    while (end < ps.size() && ps[end].type == id) ++end;
    const size_t first = i;
    i = end;
    const ParticleType* t = live(types_, id);
    const Picture* pic = t ? pictures.get(t->picture) : nullptr;
    if (!pic || pic->frames.empty()) continue;
    canvas.set_blend(t->additive ? BlendMode::kAdditive : BlendMode::kNormal);
    const bool by_life = t->alpha_stops > 1 || t->color_stops > 1 || (t->animate && t->stretch);
    const int frame_count = pic->frame_count();
    const double xscale = t->xscale, yscale = t->yscale;
    const bool relative = t->orient_relative;
    for (size_t k = first; k < end; ++k) {
      const Particle& p = ps[k];
      const double life_t = by_life ? double(p.age) / p.life : 0.0;
      const double angle = p.angle + (relative ? motion_direction(p) : 0.0);
      canvas.picture_frame(*pic, draw_frame(p, *t, frame_count, life_t), p.x, p.y, p.size * xscale,
                           p.size * yscale, angle, color_at(*t, life_t), alpha_at(*t, life_t));
    }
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
    if (sys) n += int(sys->particles.size());
  return n;
}

int ParticleWorld::live_particles(ParticleSystemId system) const {
  const System* sys = live(systems_, system);
  return sys ? int(sys->particles.size()) : 0;
}

void ParticleWorld::destroy_all() {
  // Slots stay, emptied, so the old ids keep resolving to nothing.
  for (auto& sys : systems_) sys.reset();
  for (auto& t : types_) t.reset();
}

}  // namespace pel
