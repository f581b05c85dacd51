/*
 * Drives a ParticleWorld frame by frame and judges it by what its draw pass sends to a recording
 * canvas backend and by its live counts. The shared fixture holds one world with one system and
 * one type: a test edits the type through a pointer, emits, calls update() once per frame and
 * reads back place, scale, angle, colour and image. Drawing does not age particles, so a particle
 * can be seen at birth before the first update. The global operator new is replaced for the whole
 * program, which lets the last test count heap allocations over a stretch of frames.
 */
#include "runtime/particles/particles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "support/quad_placement.h"

// The replaced operator new below pairs malloc with free; GCC's inliner cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations while armed, to check that steady-state frames allocate nothing.
namespace {
// Atomic because the replaced operator new serves every thread of the program. Both have constant
// initial values, so they are ready even for allocations made while other globals are being built.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the global version for the whole test program. The default array form calls this one
// too, so arrays are counted as well.
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would look like a failure, while operator new has to return a
  // real pointer even for zero bytes. Hence at least one byte is requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The compiler may call the sized form instead of the plain one, so both must release with free()
// what malloc() gave.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace pel {
namespace {

struct Drawn {
  int frame;
  float x, y, xscale, yscale, angle;
  Color color;
  float alpha;
  BlendMode blend;
};

// Floats are compared exactly on purpose: two runs from one seed must agree to the last bit, not
// just closely.
bool operator==(const Drawn& a, const Drawn& b) {
  return a.frame == b.frame && a.x == b.x && a.y == b.y && a.xscale == b.xscale &&
         a.yscale == b.yscale && a.angle == b.angle && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.alpha == b.alpha &&
         a.blend == b.blend;
}

// Records every particle draw (a quad of a batch, read back as a picture draw); everything
// else is ignored.
class RecordingBackend final : public CanvasBackend {
 public:
  std::vector<Drawn> drawn;
  int batches = 0;

  void quads(const Picture& pic, int frame, const DrawVertex* v, int count,
             BlendMode blend) override {
    ++batches;
    // Every four vertices form one quad and become one entry, in batch order; a leftover of fewer
    // than four is ignored. Colour and alpha come from the first corner, which stands for the
    // whole quad.
    for (int i = 0; i + 4 <= count; i += 4) {
      const testing::QuadPlacement q = testing::quad_placement(pic, v + i);
      drawn.push_back({frame, float(q.x), float(q.y), float(q.xscale), float(q.yscale),
                       float(q.angle), v[i].color, v[i].alpha, blend});
    }
  }
  void picture(const Picture&, int, float, float, float, float, float, Color, float,
               BlendMode) override {}
  void begin_frame(Color) override {}
  void begin_world(const View&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void picture_part(const Picture&, int, int, int, int, int, float, float, float, float, Color,
                    float, BlendMode) override {}
  void triangles(const Picture*, int, const DrawVertex*, int, BlendMode) override {}
  void text(FontId, std::string_view, float, float, HAlign, VAlign, Color, float,
            BlendMode) override {}
  // The results go out through pointers, so zeros are written to keep a caller from reading unset
  // values.
  void text_size(FontId, std::string_view, float* w, float* h) override { *w = *h = 0; }
  SurfaceId create_surface(int, int) override { return kNoSurface; }
  void free_surface(SurfaceId) override {}
  void set_target(SurfaceId) override {}
  void clear_target(Color, float) override {}
  void surface(SurfaceId, float, float, float, float, float, Color, float, BlendMode) override {}
  bool screenshot(const std::string&) override { return false; }
};

Picture make_picture(const char* name, int frames) {
  Picture p;
  p.name = name;
  for (int i = 0; i < frames; ++i) p.frames.emplace_back(1, 1);
  p.mask_full();
  return p;
}

// Difference of two angles folded into [-180, 180).
double angle_diff(double a, double b) {
  // Adding 540 before the remainder keeps it positive for differences down to -540. For 350 and
  // 10: 340 + 540 = 880, the remainder is 160, and the result is -20, the short way round.
  return std::fmod(a - b + 540.0, 360.0) - 180.0;
}

// One world, one system and one type drawing a one-frame picture; the type starts at rest.
class Particles : public ::testing::Test {
 protected:
  Particles() : world(random), canvas(backend, pictures) {
    dot = pictures.add(make_picture("dot", 1));
    four = pictures.add(make_picture("four", 4));
    sys = world.create_system(0);
    tid = world.create_type();
    // Points into the world, so a change made through it takes effect for the next emission
    // without being handed back. It must not be used once the type is destroyed.
    t = world.type(tid);
    t->picture = dot;
  }

  // What drawing the system sends to the backend now.
  std::vector<Drawn> draw() {
    // Emptied first, so the result holds this pass alone and not the draws of earlier frames.
    backend.drawn.clear();
    world.draw(sys, canvas, pictures);
    return backend.drawn;
  }
  // The single particle's draw, after checking there is exactly one.
  Drawn only() {
    std::vector<Drawn> d = draw();
    // An expectation, since an assertion can't be used in a function that returns a value. When
    // nothing was drawn a blank entry is returned, and the test goes on without reading an empty
    // list.
    EXPECT_EQ(d.size(), 1u);
    return d.empty() ? Drawn{} : d[0];
  }

  // A fixed seed makes each run repeat the same draws. The generator, pictures and backend are
  // declared before the world and canvas, which are built from them.
  Random random{7};
  PictureBank pictures;
  RecordingBackend backend;
  ParticleWorld world;
  Canvas canvas;
  PictureId dot = kNoPicture, four = kNoPicture;
  ParticleSystemId sys = kNoParticleId;
  ParticleTypeId tid = kNoParticleId;
  ParticleType* t = nullptr;
};

// --- life ---

TEST_F(Particles, LivesExactlyItsLifeInFrames) {
  for (int life : {1, 2, 5}) {
    SCOPED_TRACE(life);
    world.clear_system(sys);
    t->life_min = t->life_max = life;
    world.emit(sys, tid, 0, 0, 1);
    // A life of 2 is drawn at birth and after one update, and is gone after the second. The draw
    // therefore comes before the update in each pass.
    for (int frame = 0; frame < life; ++frame) {
      EXPECT_EQ(draw().size(), 1u) << "frame " << frame;
      world.update();
    }
    EXPECT_EQ(world.live_particles(), 0);
    EXPECT_TRUE(draw().empty());
  }
}

TEST_F(Particles, LifeIsAWholeNumberAcrossTheWholeRange) {
  t->life_min = 3;
  t->life_max = 6;
  // With 400 particles over four possible lives, each life is practically certain to occur.
  world.emit(sys, tid, 0, 0, 400);
  std::vector<int> live;
  for (int u = 1; u <= 7; ++u) {
    world.update();
    live.push_back(world.live_particles());
  }
  EXPECT_EQ(live[0], 400);
  EXPECT_EQ(live[1], 400);
  // After update u the particles with a life of u have gone, so each count from the third to the
  // sixth must be lower than the one before. A life that never came up would leave two counts
  // equal.
  for (int u = 3; u <= 6; ++u) EXPECT_LT(live[u - 1], live[u - 2]) << "no life of " << u;
  EXPECT_EQ(live[5], 0);
}

TEST_F(Particles, DeadParticlesLeaveTheEmissionOrderIntact) {
  t->life_min = t->life_max = 10;
  world.emit(sys, tid, 1, 0, 1);
  // The life is fixed at emission: changing the type between calls gives three neighbours lives of
  // 10, 1 and 10, so the middle one dies first.
  t->life_min = t->life_max = 1;
  world.emit(sys, tid, 2, 0, 1);
  t->life_min = t->life_max = 10;
  world.emit(sys, tid, 3, 0, 1);
  EmitterId em = world.create_emitter(sys);
  // A region of no size puts the streamed particle at exactly x 4. It is added during the update
  // in which particle 2 dies, and must still come last.
  world.set_region(sys, em, 4, 4, 0, 0, EmitterShape::kRectangle);
  world.stream(sys, em, tid, 1);
  world.update();
  std::vector<float> xs;
  for (const Drawn& d : draw()) xs.push_back(d.x);
  EXPECT_EQ(xs, (std::vector<float>{1, 3, 4}));
}

// Two types emitted in turn, each particle with its own life, over enough frames that many
// die in between: the survivors keep their emission order and their own type's look (here its
// scale) whatever died around them, and a type destroyed midway takes only its own with it.
TEST_F(Particles, SurvivorsKeepOrderAndTypeWhileOthersDieAround) {
  const ParticleTypeId wide = world.create_type();
  ParticleType* w = world.type(wide);
  w->picture = dot;
  w->xscale = 3;
  struct Born {
    int index, frame, life;
    bool wide;
  };
  std::vector<Born> born;
  int index = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    // Destroyed before this frame's update, and no wide particle is emitted from here on, so w is
    // no longer touched.
    if (frame == 40) world.destroy_type(wide);
    for (int k = 0; k < 5 && frame < 40; ++k, ++index) {
      const bool is_wide = k >= 3;
      ParticleType* type = is_wide ? w : t;
      // Multiplication and remainder go left to right, giving lives from 1 to 13 in a mixed order:
      // index 2 gives 14 % 13 + 1 = 2. Deaths are thus scattered through the list instead of
      // running from its front.
      type->life_min = type->life_max = 1 + index * 7 % 13;
      world.emit(sys, is_wide ? wide : tid, index, 0, 1);  // x tells which particle it is
      born.push_back({index, frame, type->life_min, is_wide});
    }
    world.update();
    std::vector<float> expected_x;
    std::vector<float> expected_scale;
    for (const Born& b : born) {
      // A particle is emitted before the update of its own frame, so it has already aged by one
      // when drawn. Born in frame 10 with a life of 3, it shows in frames 10 and 11 and is missing
      // in frame 12.
      if (frame - b.frame + 1 >= b.life || (b.wide && frame >= 40)) continue;
      expected_x.push_back(float(b.index));
      expected_scale.push_back(b.wide ? 3.0f : 1.0f);
    }
    std::vector<float> xs, scales;
    for (const Drawn& d : draw()) {
      xs.push_back(d.x);
      scales.push_back(d.xscale);
    }
    ASSERT_EQ(xs, expected_x) << "frame " << frame;
    ASSERT_EQ(scales, expected_scale) << "frame " << frame;
    ASSERT_EQ(world.live_particles(sys), int(expected_x.size())) << "frame " << frame;
  }
  // The last ones are born in frame 39 and live 13 updates at most, so all are gone by frame 51,
  // before the loop ends.
  EXPECT_EQ(world.live_particles(), 0);
}

// --- motion ---

TEST_F(Particles, MovesBySpeedAlongItsDirection) {
  struct Case {
    double speed, dir, dx, dy;
  };
  // Directions run counterclockwise while y grows downward, so 90 degrees moves up and lowers y.
  // At 45 degrees a speed of 3 splits into about 2.12 on each axis.
  const Case cases[] = {
      {2, 0, 2, 0},   {2, 90, 0, -2}, {2, 180, -2, 0},
      {2, 270, 0, 2}, {2, -90, 0, 2}, {3, 45, 3 / std::sqrt(2.0), -3 / std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " dir " << c.dir);
    world.clear_system(sys);
    t->speed_min = t->speed_max = c.speed;
    t->dir_min = t->dir_max = c.dir;
    world.emit(sys, tid, 100, 200, 1);
    // Drawn before any update, the particle must stand exactly where it was emitted.
    Drawn birth = only();
    EXPECT_FLOAT_EQ(birth.x, 100);
    EXPECT_FLOAT_EQ(birth.y, 200);
    for (int i = 0; i < 3; ++i) world.update();
    Drawn d = only();
    EXPECT_NEAR(d.x, 100 + 3 * c.dx, 1e-4);
    EXPECT_NEAR(d.y, 200 + 3 * c.dy, 1e-4);
  }
}

TEST_F(Particles, GravityAccumulatesEveryFrame) {
  struct Case {
    double gravity_dir, speed;
    // Expected position after each of four updates (gravity 0.5).
    double x[4], y[4];
  };
  // Gravity is added before the move: the speeds are 0.5, 1, 1.5 and 2, so the distances add up to
  // 0.5, 1.5, 3 and 5. Moving first would give 0, 0.5, 1.5 and 3.
  const Case cases[] = {
      {270, 0, {0, 0, 0, 0}, {0.5, 1.5, 3.0, 5.0}},
      {90, 0, {0, 0, 0, 0}, {-0.5, -1.5, -3.0, -5.0}},
      {0, 0, {0.5, 1.5, 3.0, 5.0}, {0, 0, 0, 0}},
      {270, 1, {1, 2, 3, 4}, {0.5, 1.5, 3.0, 5.0}},  // moving right (dir 0) while falling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "gravity dir " << c.gravity_dir << " speed " << c.speed);
    world.clear_system(sys);
    t->gravity = 0.5;
    t->gravity_dir = c.gravity_dir;
    t->speed_min = t->speed_max = c.speed;
    world.emit(sys, tid, 0, 0, 1);
    for (int i = 0; i < 4; ++i) {
      world.update();
      Drawn d = only();
      EXPECT_NEAR(d.x, c.x[i], 1e-9) << "update " << i + 1;
      EXPECT_NEAR(d.y, c.y[i], 1e-9) << "update " << i + 1;
    }
  }
}

TEST_F(Particles, SpeedAndSizeChangePerFrameAndStopAtZero) {
  t->speed_min = t->speed_max = 3;
  t->speed_incr = -1;
  t->size_incr = -0.4;
  t->xscale = 2;
  t->yscale = 3;
  world.emit(sys, tid, 0, 0, 1);
  const double xs[] = {2, 3, 3, 3};  // speed 2, 1, then 0 rather than going backwards
  // Size starts at 1 and loses 0.4 a frame: 0.6, 0.2, and then 0 instead of -0.2, which would turn
  // the picture over.
  const double sizes[] = {0.6, 0.2, 0, 0};
  for (int i = 0; i < 4; ++i) {
    world.update();
    Drawn d = only();
    // The drawn scale is the size times the type's own scale, so 0.6 shows as 1.2 across and 1.8
    // down.
    EXPECT_NEAR(d.x, xs[i], 1e-9) << "update " << i + 1;
    EXPECT_NEAR(d.xscale, 2 * sizes[i], 1e-6) << "update " << i + 1;
    EXPECT_NEAR(d.yscale, 3 * sizes[i], 1e-6) << "update " << i + 1;
  }

  // The speed-up gets a particle of its own. The negative size_incr is still set, but only x is
  // checked from here.
  world.clear_system(sys);
  t->speed_min = t->speed_max = 0;
  t->speed_incr = 0.5;
  world.emit(sys, tid, 0, 0, 1);
  // The increase comes before the move here too: speeds of 0.5, 1 and 1.5 add up to 0.5, 1.5 and
  // 3.
  for (double x : {0.5, 1.5, 3.0}) {
    world.update();
    EXPECT_NEAR(only().x, x, 1e-9);
  }
}

TEST_F(Particles, DirectionAndAngleChangePerFrame) {
  t->speed_min = t->speed_max = 1;
  t->dir_incr = 90;  // turns before moving: up, then left, then down
  t->orient_incr = 15;
  world.emit(sys, tid, 0, 0, 1);
  // The turn takes effect in the same update, so the first step already goes up. The angle grows
  // on its own and does not follow the turning path.
  const double xs[] = {0, -1, -1}, ys[] = {-1, -1, 0}, angles[] = {15, 30, 45};
  for (int i = 0; i < 3; ++i) {
    world.update();
    Drawn d = only();
    EXPECT_NEAR(d.x, xs[i], 1e-9) << "update " << i + 1;
    EXPECT_NEAR(d.y, ys[i], 1e-9) << "update " << i + 1;
    EXPECT_NEAR(d.angle, angles[i], 1e-4) << "update " << i + 1;
  }
}

TEST_F(Particles, WobbleJittersEachSettingWithinItsBound) {
  struct Case {
    const char* name;
    std::function<void(ParticleType&)> set;
    // Each setting is read from the drawing after one update: the speed as the distance along x,
    // the direction as the angle of the first step. The y is negated there because it grows
    // downward.
    std::function<double(const Drawn&)> value;  // what the wobbled setting shows after a frame
    double base, wobble;
  };
  const Case cases[] = {
      {"speed",
       [](ParticleType& p) {
         p.speed_min = p.speed_max = 5;
         p.speed_wobble = 1;
       },
       [](const Drawn& d) { return double(d.x); }, 5, 1},
      {"direction",
       [](ParticleType& p) {
         p.speed_min = p.speed_max = 1;
         p.dir_wobble = 10;
       },
       [](const Drawn& d) { return std::atan2(-d.y, d.x) * 180 / 3.14159265358979; }, 0, 10},
      {"size", [](ParticleType& p) { p.size_wobble = 0.3; },
       [](const Drawn& d) { return double(d.xscale); }, 1, 0.3},
      {"orientation", [](ParticleType& p) { p.orient_wobble = 20; },
       [](const Drawn& d) { return double(d.angle); }, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.clear_system(sys);
    *t = ParticleType{};
    // The reset to defaults also drops the picture, and a type without one draws nothing, so it
    // has to be set again.
    t->picture = dot;
    c.set(*t);
    world.emit(sys, tid, 0, 0, 100);
    world.update();
    double lo = 1e9, hi = -1e9;
    for (const Drawn& d : draw()) {
      const double v = c.value(d);
      // The small allowance covers the rounding to float on the way through the backend.
      EXPECT_LE(std::abs(v - c.base), c.wobble + 1e-4);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The full range is twice the wobble, so a direction wobble of 10 can spread over 20 degrees
    // and must cover more than 10. One shared offset for all particles would give a spread of
    // zero.
    EXPECT_GT(hi - lo, c.wobble);  // spread over the range, not a fixed offset
  }
}

// --- look ---

TEST_F(Particles, AlphaAndColourFollowTheirStopsOverTheLife) {
  struct Case {
    std::function<void(ParticleType&)> set;
    double alpha[4];  // at ages 0..3 of a life of 4: t = 0, 0.25, 0.5, 0.75
    Color color[4];
  };
  const Case cases[] = {
      {[](ParticleType& p) {
         p.set_alpha1(0.6);
         p.set_color1({10, 20, 30});
       },
       {0.6, 0.6, 0.6, 0.6},
       {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}}},
      {[](ParticleType& p) {
         p.set_alpha2(0, 1);
         // The two colours and their number are set directly. The stop count must match, since it
         // says how many entries of colors are used.
         p.colors[0] = {0, 0, 0};
         p.colors[1] = {200, 100, 40};
         p.color_stops = 2;
       },
       {0, 0.25, 0.5, 0.75},
       {{0, 0, 0}, {50, 25, 10}, {100, 50, 20}, {150, 75, 30}}},
      {[](ParticleType& p) {
         // The middle stop sits at half the life. At age 1 of 4 the particle is halfway to it,
         // with alpha 0.5; at age 3 it is halfway from the second to the third, so alpha is 0.75
         // and the colour 100, 150, 20.
         p.set_alpha3(0, 1, 0.5);
         p.set_color3({0, 0, 0}, {200, 100, 40}, {0, 200, 0});
       },
       {0, 0.5, 1, 0.75},
       {{0, 0, 0}, {100, 50, 20}, {200, 100, 40}, {100, 150, 20}}},
  };
  int stops = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ++stops << " stop(s)");
    world.clear_system(sys);
    t->life_min = t->life_max = 4;
    c.set(*t);
    world.emit(sys, tid, 0, 0, 1);
    for (int age = 0; age < 4; ++age) {
      // Read before the update, so age 0 shows the first stop itself and the last age shown is
      // three quarters of the life, not its end.
      Drawn d = only();
      EXPECT_NEAR(d.alpha, c.alpha[age], 1e-6) << "age " << age;
      EXPECT_EQ(d.color.r, c.color[age].r) << "age " << age;
      EXPECT_EQ(d.color.g, c.color[age].g) << "age " << age;
      EXPECT_EQ(d.color.b, c.color[age].b) << "age " << age;
      world.update();
    }
  }
}

TEST_F(Particles, OrientationCanFollowTheDirectionOfMotion) {
  struct Case {
    bool relative;
    double speed, dir, gravity, orient, angle;
  };
  // A relative orientation is added to the angle of the actual movement, gravity included. Speed 1
  // to the right plus 1 downward points to -45, not to the type's direction of 0.
  const Case cases[] = {
      {false, 2, 30, 0, 10, 10},
      {true, 2, 30, 0, 10, 40},
      {true, 1, 0, 1, 0, -45},    // speed right plus one frame of gravity down
      {true, 0, 120, 0, 5, 125},  // at rest: the particle's own direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "relative " << c.relative << " speed " << c.speed
                                      << " dir " << c.dir << " gravity " << c.gravity);
    world.clear_system(sys);
    t->orient_relative = c.relative;
    t->speed_min = t->speed_max = c.speed;
    t->dir_min = t->dir_max = c.dir;
    t->gravity = c.gravity;
    t->gravity_dir = 270;
    t->orient_min = t->orient_max = c.orient;
    world.emit(sys, tid, 0, 0, 1);
    world.update();
    // Compared as a folded difference, so -45 and 315 count as the same angle.
    EXPECT_NEAR(angle_diff(only().angle, c.angle), 0, 1e-4);
  }
}

TEST_F(Particles, BlendIsSetPerTypeAndTheCanvasBlendIsRestored) {
  ParticleTypeId glow = world.create_type();
  world.type(glow)->picture = dot;
  world.type(glow)->additive = true;
  // The additive particle is emitted first and so is drawn first, which fixes which entry must
  // carry which blend.
  world.emit(sys, glow, 0, 0, 1);
  world.emit(sys, tid, 0, 0, 1);
  // Three different starting modes are tried, because a draw that ended on one fixed mode would
  // pass with just one of them.
  for (BlendMode before : {BlendMode::kSubtract, BlendMode::kAdditive, BlendMode::kNormal}) {
    canvas.set_blend(before);
    std::vector<Drawn> d = draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].blend, BlendMode::kAdditive);
    EXPECT_EQ(d[1].blend, BlendMode::kNormal);
    EXPECT_EQ(canvas.blend(), before);
  }
}

TEST_F(Particles, FramesAnimateOverTheLifeOrPerFrame) {
  struct Case {
    bool animate, stretch;
    int frames[8];
  };
  // Stretched, the four images spread over the life of 8: age 5 gives 5 x 4 / 8 = 2. Otherwise one
  // image passes per frame and starts over, so age 5 gives 1.
  const Case cases[] = {
      {true, true, {0, 0, 1, 1, 2, 2, 3, 3}},
      {true, false, {0, 1, 2, 3, 0, 1, 2, 3}},
      {false, true, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  t->picture = four;
  t->life_min = t->life_max = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "animate " << c.animate << " stretch " << c.stretch);
    world.clear_system(sys);
    t->animate = c.animate;
    t->stretch = c.stretch;
    world.emit(sys, tid, 0, 0, 1);
    for (int age = 0; age < 8; ++age) {
      EXPECT_EQ(only().frame, c.frames[age]) << "age " << age;
      world.update();
    }
  }
}

TEST_F(Particles, RandomStartFramesCoverThePictureAndAnimateFromThere) {
  t->picture = four;
  t->random_frame = true;
  t->animate = true;
  world.emit(sys, tid, 0, 0, 200);
  std::vector<Drawn> born = draw();
  int seen[4] = {};
  for (const Drawn& d : born) {
    // These must be assertions: the frame number is used as an index into seen on the next line
    // but one.
    ASSERT_GE(d.frame, 0);
    ASSERT_LT(d.frame, 4);
    ++seen[d.frame];
  }
  // An even draw gives about 50 for each image, so 20 is a loose limit that still catches one that
  // is hardly ever chosen.
  for (int f = 0; f < 4; ++f) EXPECT_GT(seen[f], 20) << "frame " << f;
  world.update();
  std::vector<Drawn> next = draw();
  ASSERT_EQ(next.size(), born.size());
  // Entry i is the same particle in both lists because drawing keeps the emission order. A start
  // on image 3 moves on to image 0.
  for (size_t i = 0; i < born.size(); ++i) EXPECT_EQ(next[i].frame, (born[i].frame + 1) % 4);
}

TEST_F(Particles, TypeWithoutPictureDrawsNothing) {
  t->picture = kNoPicture;
  world.emit(sys, tid, 0, 0, 3);
  // The particles exist and age all the same; the missing picture only keeps them from being
  // drawn.
  EXPECT_EQ(world.live_particles(), 3);
  EXPECT_TRUE(draw().empty());
}

// --- settings ---

TEST_F(Particles, SettingsStayAsTheLastHandlerLeftThem) {
  t->speed_min = t->speed_max = 2;
  t->dir_min = t->dir_max = 90;
  t->size_min = t->size_max = 2;
  t->set_alpha1(0.5);
  t->set_color1({200, 10, 10});
  world.emit(sys, tid, 0, 0, 1);
  // The first particle took its speed at emission, so it still rises by 2 while the second rises
  // by 5. Direction, size, alpha and colour are not set again and must hold for both.
  t->speed_min = t->speed_max = 5;  // only the speed changes for the next emission
  world.emit(sys, tid, 50, 0, 1);
  world.update();
  std::vector<Drawn> d = draw();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0].y, -2, 1e-9);
  EXPECT_NEAR(d[1].y, -5, 1e-9);
  EXPECT_NEAR(d[0].x, 0, 1e-9);
  EXPECT_NEAR(d[1].x, 50, 1e-9);
  for (const Drawn& p : d) {
    EXPECT_FLOAT_EQ(p.xscale, 2);
    EXPECT_FLOAT_EQ(p.alpha, 0.5);
    EXPECT_EQ(p.color.r, 200);
    EXPECT_EQ(p.color.g, 10);
  }
}

// --- emitters ---

TEST_F(Particles, StreamEmitsInsideARectangleAndDrawsAtBirth) {
  // Long enough that none dies within the 300 updates, so the live count equals the number of
  // updates.
  t->life_min = t->life_max = 1000;
  t->speed_min = t->speed_max = 5;
  EmitterId em = world.create_emitter(sys);
  world.set_region(sys, em, 10, 50, 200, 260, EmitterShape::kRectangle);
  world.stream(sys, em, tid, 1);
  double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
  int outside_ellipse = 0;
  for (int u = 1; u <= 300; ++u) {
    world.update();
    ASSERT_EQ(world.live_particles(sys), u);
    // The newest is last in the list and has not moved yet. After one step of 5 it could already
    // lie outside the region.
    Drawn newest = draw().back();
    ASSERT_GE(newest.x, 10);
    ASSERT_LE(newest.x, 50);
    ASSERT_GE(newest.y, 200);
    ASSERT_LE(newest.y, 260);
    min_x = std::min(min_x, double(newest.x));
    max_x = std::max(max_x, double(newest.x));
    min_y = std::min(min_y, double(newest.y));
    max_y = std::max(max_y, double(newest.y));
    // Rescaled so that the ellipse inside the rectangle becomes a circle of radius 1: centre 30,
    // 230 and half axes 20 and 30. About 21 percent of the rectangle lies outside it, some 64 of
    // 300 points, so more than 20 is a mild demand.
    const double ex = (newest.x - 30) / 20, ey = (newest.y - 230) / 30;
    if (ex * ex + ey * ey > 1) ++outside_ellipse;
  }
  EXPECT_LT(min_x, 12);
  EXPECT_GT(max_x, 48);
  EXPECT_LT(min_y, 203);
  EXPECT_GT(max_y, 257);
  EXPECT_GT(outside_ellipse, 20);  // the corners are used too

  // A point region shows the newest is unmoved and the one before has moved once.
  world.set_region(sys, em, 30, 30, 40, 40, EmitterShape::kRectangle);
  world.update();
  // Two updates are needed so that both of the last two particles come from the point region.
  world.update();
  std::vector<Drawn> d = draw();
  EXPECT_FLOAT_EQ(d[d.size() - 1].x, 30);
  EXPECT_FLOAT_EQ(d[d.size() - 1].y, 40);
  EXPECT_FLOAT_EQ(d[d.size() - 2].x, 35);
}

TEST_F(Particles, StreamEmitsEvenlyInsideAnEllipse) {
  t->life_min = t->life_max = 10000;
  EmitterId em = world.create_emitter(sys);
  world.set_region(sys, em, 10, 50, 200, 260, EmitterShape::kEllipse);
  world.stream(sys, em, tid, 1);
  const int n = 2000;
  for (int u = 0; u < n; ++u) world.update();
  std::vector<Drawn> d = draw();
  ASSERT_EQ(int(d.size()), n);
  int inner = 0, left = 0, top = 0;
  for (const Drawn& p : d) {
    const double ex = (p.x - 30) / 20, ey = (p.y - 230) / 30;
    const double r2 = ex * ex + ey * ey;
    // The small excess allows for points on the edge that were rounded to float.
    ASSERT_LE(r2, 1 + 1e-6) << p.x << "," << p.y;
    if (r2 < 0.25) ++inner;
    if (ex < 0) ++left;
    if (ey < 0) ++top;
  }
  // Half the radius holds a quarter of the area; crowding the centre would put half there.
  EXPECT_NEAR(inner / double(n), 0.25, 0.04);
  // With 2000 points the share of a half varies by about 0.011, so 0.05 is more than four times
  // the usual scatter.
  EXPECT_NEAR(left / double(n), 0.5, 0.05);
  EXPECT_NEAR(top / double(n), 0.5, 0.05);
}

TEST_F(Particles, StreamCountAndStopping) {
  t->life_min = t->life_max = 1000;
  EmitterId em = world.create_emitter(sys);
  world.stream(sys, em, tid, 3);
  world.update();
  world.update();
  EXPECT_EQ(world.live_particles(), 6);
  // A new call replaces the emitter's stream rather than adding to it, so a count of zero stops
  // it; the six already emitted live on.
  world.stream(sys, em, tid, 0);
  world.update();
  EXPECT_EQ(world.live_particles(), 6);
  world.stream(sys, em, tid, 1);
  // The update then also removes the six particles of the destroyed type, which is why zero are
  // left and not six.
  world.destroy_type(tid);  // a stream of a destroyed type emits nothing
  world.update();
  EXPECT_EQ(world.live_particles(), 0);
}

TEST_F(Particles, BurstEmitsAtOnceOverTheRegion) {
  EmitterId em = world.create_emitter(sys);
  world.set_region(sys, em, -5, 5, 100, 110, EmitterShape::kRectangle);
  world.burst(sys, em, tid, 20);
  // Drawn with no update in between: a burst emits during the call itself, while a stream waits
  // for update().
  std::vector<Drawn> d = draw();
  ASSERT_EQ(d.size(), 20u);
  for (const Drawn& p : d) {
    EXPECT_GE(p.x, -5);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.y, 100);
    EXPECT_LE(p.y, 110);
  }
  world.update();
  EXPECT_EQ(world.live_particles(), 20);  // a burst does not repeat
}

// --- ids ---

TEST_F(Particles, DestroyedSystemsResolveToNothingAndAreNotReused) {
  const ParticleSystemId other = world.create_system(-7);
  EXPECT_EQ(world.system_depth(other), -7);
  world.emit(other, tid, 0, 0, 4);
  EmitterId em = world.create_emitter(other);
  world.destroy_system(other);
  EXPECT_FALSE(world.system_exists(other));
  EXPECT_EQ(world.live_particles(), 0);
  // The old id and the emitter made in that system are both used again after the destruction, and
  // neither call may revive anything.
  world.emit(other, tid, 0, 0, 4);
  world.stream(other, em, tid, 1);
  world.update();
  EXPECT_EQ(world.live_particles(other), 0);
  EXPECT_EQ(world.create_emitter(other), kNoParticleId);
  const ParticleSystemId next = world.create_system(0);
  // A fresh id keeps a caller that still holds the old one from reaching a system it does not
  // know.
  EXPECT_NE(next, other);
  EXPECT_EQ(world.systems(), (std::vector<ParticleSystemId>{sys, next}));
}

TEST_F(Particles, DestroyedTypesResolveToNothingAndTheirParticlesGo) {
  t->speed_min = t->speed_max = 9;
  world.emit(sys, tid, 0, 0, 2);
  world.destroy_type(tid);
  EXPECT_EQ(world.type(tid), nullptr);
  EXPECT_EQ(world.live_particles(), 2);  // left in place until the next update
  EXPECT_TRUE(draw().empty());
  // Emitting with the destroyed type adds nothing, so the count stays at the two particles waiting
  // for removal.
  world.emit(sys, tid, 0, 0, 1);
  EXPECT_EQ(world.live_particles(), 2);
  world.update();
  EXPECT_EQ(world.live_particles(), 0);

  const ParticleTypeId fresh = world.create_type();
  EXPECT_NE(fresh, tid);
  ASSERT_NE(world.type(fresh), nullptr);
  EXPECT_EQ(world.type(fresh)->speed_max, 0);  // defaults, not the old type's settings
}

TEST_F(Particles, UnknownIdsDoNothing) {
  // Tries the reserved "no id" value and a number this world has not handed out. The bad id takes
  // each place in turn: system, type and emitter.
  for (int bad : {kNoParticleId, 999}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(world.type(bad), nullptr);
    EXPECT_FALSE(world.system_exists(bad));
    EXPECT_EQ(world.system_depth(bad), 0);
    world.emit(bad, tid, 0, 0, 1);
    world.emit(sys, bad, 0, 0, 1);
    world.set_region(sys, bad, 0, 1, 0, 1, EmitterShape::kEllipse);
    world.stream(sys, bad, tid, 1);
    world.burst(sys, bad, tid, 1);
    world.clear_system(bad);
    world.destroy_system(bad);
    world.destroy_type(bad);
    world.draw(bad, canvas, pictures);
    // Run after all the calls, so a stream wrongly stored under a bad id would show itself as live
    // particles.
    world.update();
    EXPECT_EQ(world.live_particles(), 0);
    EXPECT_EQ(world.live_particles(bad), 0);
  }
  EXPECT_NE(world.type(tid), nullptr);
  EXPECT_TRUE(world.system_exists(sys));
}

TEST_F(Particles, DestroyAllRemovesEverythingForGood) {
  const ParticleSystemId other = world.create_system(3);
  world.emit(sys, tid, 0, 0, 5);
  world.emit(other, tid, 0, 0, 5);
  EXPECT_EQ(world.live_particles(), 10);
  world.destroy_all();
  EXPECT_EQ(world.live_particles(), 0);
  EXPECT_TRUE(world.systems().empty());
  EXPECT_EQ(world.type(tid), nullptr);
  // Numbering goes on after destroy_all(). Starting over would make ids held from before point at
  // the new systems and types.
  EXPECT_NE(world.create_system(0), sys);
  EXPECT_NE(world.create_system(0), other);
  EXPECT_NE(world.create_type(), tid);
}

TEST_F(Particles, ClearSystemEmptiesOnlyThatSystem) {
  const ParticleSystemId other = world.create_system(0);
  world.emit(sys, tid, 0, 0, 3);
  world.emit(other, tid, 0, 0, 2);
  // Both systems use the same type, so removing by type instead of by system would also empty the
  // other one.
  world.clear_system(sys);
  EXPECT_EQ(world.live_particles(sys), 0);
  EXPECT_EQ(world.live_particles(other), 2);
  EXPECT_EQ(world.live_particles(), 2);
}

// --- determinism and steady state ---

// Everything random at once: ranges, wobbles, random frames, both region shapes.
std::vector<Drawn> run(uint64_t seed) {
  // Generator, pictures, world and backend are all local, so two runs have nothing in common but
  // the seed.
  Random random(seed);
  PictureBank pictures;
  const PictureId pic = pictures.add(make_picture("four", 4));
  RecordingBackend backend;
  Canvas canvas(backend, pictures);
  ParticleWorld world(random);
  const ParticleSystemId sys = world.create_system(0);
  const ParticleTypeId tid = world.create_type();
  ParticleType& t = *world.type(tid);
  t.picture = pic;
  t.random_frame = true;
  t.life_min = 5;
  t.life_max = 20;
  t.speed_min = 0.5;
  t.speed_max = 3;
  t.speed_wobble = 0.2;
  t.dir_min = 0;
  t.dir_max = 360;
  t.dir_wobble = 5;
  t.size_min = 0.5;
  t.size_max = 1.5;
  t.size_wobble = 0.1;
  t.orient_min = 0;
  t.orient_max = 90;
  t.orient_wobble = 3;
  t.gravity = 0.1;
  const EmitterId ring = world.create_emitter(sys);
  world.set_region(sys, ring, 0, 100, 0, 50, EmitterShape::kEllipse);
  world.stream(sys, ring, tid, 2);
  const EmitterId box = world.create_emitter(sys);
  world.set_region(sys, box, 200, 300, 0, 50, EmitterShape::kRectangle);
  for (int frame = 0; frame < 30; ++frame) {
    // Bursts in frames 0, 10 and 20 mix with the steady stream, so their draws fall in between and
    // any change in the order of draws alters everything after it.
    if (frame % 10 == 0) world.burst(sys, box, tid, 5);
    world.update();
    world.draw(sys, canvas, pictures);
  }
  // The backend is not emptied between frames here, so this is the drawing of all 30 frames in a
  // row.
  return backend.drawn;
}

TEST(ParticleDeterminism, SameSeedSameParticles) {
  const std::vector<Drawn> a = run(42);
  // Rules out a hollow pass, as two empty lists would also be equal.
  EXPECT_GT(a.size(), 500u);
  EXPECT_TRUE(a == run(42));
  EXPECT_FALSE(a == run(43));
}

TEST(ParticleSteadyState, UpdateAndDrawDoNotAllocate) {
  Random random(3);
  PictureBank pictures;
  const PictureId pic = pictures.add(make_picture("dot", 1));
  // A backend that records nothing, since a growing list of draws would itself allocate and spoil
  // the count.
  NullCanvasBackend backend;
  Canvas canvas(backend, pictures);
  ParticleWorld world(random);
  const ParticleSystemId sys = world.create_system(0);
  const ParticleTypeId tid = world.create_type();
  world.type(tid)->picture = pic;
  world.type(tid)->life_min = world.type(tid)->life_max = 100;
  world.type(tid)->speed_max = 2;
  world.type(tid)->dir_max = 360;
  const EmitterId em = world.create_emitter(sys);
  world.set_region(sys, em, 0, 720, 0, 1280, EmitterShape::kRectangle);
  world.stream(sys, em, tid, 4);
  auto frame = [&] {
    world.burst(sys, em, tid, 2);  // sparks on top of the streamed background
    world.update();
    world.draw(sys, canvas, pictures);
  };
  // Twice the longest life, so births and deaths balance and the storage has reached its full size
  // before counting begins.
  for (int i = 0; i < 200; ++i) frame();
  // Streamed ones live 100 updates; burst ones are born before the update and live 99.
  ASSERT_EQ(world.live_particles(), 4 * 100 + 2 * 99);

  g_allocations = 0;
  // Nothing but the frames runs while counting is on. The test macros may allocate, so counting is
  // switched off again before the check.
  g_counting = true;
  for (int i = 0; i < 100; ++i) frame();
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
}  // namespace pel
