// Particle systems and types. A type is a bag of settings that handlers change in place and
// that stay as the last handler left them; a system holds live particles and emitters and is
// drawn at its own depth among the instances. Ids are plain numbers (the game keeps them in
// numeric globals); a destroyed id resolves to nothing.
#pragma once

#include <memory>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/picture.h"
#include "runtime/random.h"
#include "runtime/types.h"

namespace pel {

using ParticleTypeId = int;
using ParticleSystemId = int;
using EmitterId = int;
constexpr int kNoParticleId = -1;

struct ParticleType {
  // Look: a picture (shapes are pictures too, see ParticleShapes).
  PictureId picture = kNoPicture;
  bool animate = false;       // advance through the picture's frames over the life
  bool stretch = false;       // when animating, spread the frames over the whole life
  bool random_frame = false;  // start on a random frame
  // Size factor and its change per frame; wobble jitters it by up to +-wobble each frame.
  double size_min = 1, size_max = 1, size_incr = 0, size_wobble = 0;
  double xscale = 1, yscale = 1;
  // Speed (units per frame) and direction (degrees counterclockwise, y down) with change and
  // wobble per frame.
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wobble = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wobble = 0;
  double gravity = 0, gravity_dir = 270;
  // Picture angle; relative adds the direction of motion.
  double orient_min = 0, orient_max = 0, orient_incr = 0, orient_wobble = 0;
  bool orient_relative = false;
  // Colour and alpha over life: 1, 2 or 3 stops, interpolated from birth to death.
  Color colors[3] = {kWhite, kWhite, kWhite};
  int color_stops = 1;
  double alphas[3] = {1, 1, 1};
  int alpha_stops = 1;
  bool additive = false;
  int life_min = 100, life_max = 100;

  void set_color1(Color c) {
    colors[0] = c;
    color_stops = 1;
  }
  void set_color3(Color a, Color b, Color c) {
    colors[0] = a;
    colors[1] = b;
    colors[2] = c;
    color_stops = 3;
  }
  void set_alpha1(double a) {
    alphas[0] = a;
    alpha_stops = 1;
  }
  void set_alpha2(double a, double b) {
    alphas[0] = a;
    alphas[1] = b;
    alpha_stops = 2;
  }
  void set_alpha3(double a, double b, double c) {
    alphas[0] = a;
    alphas[1] = b;
    alphas[2] = c;
    alpha_stops = 3;
  }
};

enum class EmitterShape { kRectangle, kEllipse };

class ParticleWorld {
 public:
  explicit ParticleWorld(Random& random);

  ParticleSystemId create_system(int depth);
  void destroy_system(ParticleSystemId id);
  bool system_exists(ParticleSystemId id) const;
  int system_depth(ParticleSystemId id) const;
  // Removes every live particle of a system.
  void clear_system(ParticleSystemId id);

  ParticleTypeId create_type();
  void destroy_type(ParticleTypeId id);
  // Null when the id is not a live type.
  ParticleType* type(ParticleTypeId id);

  // Emits count particles of a type at a point.
  void emit(ParticleSystemId system, ParticleTypeId type, double x, double y, int count);

  EmitterId create_emitter(ParticleSystemId system);
  void set_region(ParticleSystemId system, EmitterId emitter, double x1, double x2, double y1,
                  double y2, EmitterShape shape);
  // Every update emits count particles of the type at uniform points of the region.
  void stream(ParticleSystemId system, EmitterId emitter, ParticleTypeId type, int count);
  // Emits count particles at once over the region.
  void burst(ParticleSystemId system, EmitterId emitter, ParticleTypeId type, int count);

  // One frame: streams emit, every particle ages, moves and changes; dead ones go.
  void update();
  // Draws one system's particles (in emission order) onto the canvas.
  void draw(ParticleSystemId system, Canvas& canvas, const PictureBank& pictures) const;

  // Systems in ascending id order, for the draw pass to sort with the instances.
  std::vector<ParticleSystemId> systems() const;
  // The same without making a list: f(id, depth) for each live system.
  template <class F>
  void each_system(F&& f) const {
    for (size_t i = 0; i < systems_.size(); ++i)
      if (systems_[i]) f(ParticleSystemId(i), systems_[i]->depth);
  }
  int live_particles() const;
  int live_particles(ParticleSystemId system) const;
  void destroy_all();

 private:
  struct Emitter {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    EmitterShape shape = EmitterShape::kRectangle;
    ParticleTypeId stream_type = kNoParticleId;
    int stream_count = 0;
    bool alive = true;
  };
  // A system's particles in emission order, one array per field so a frame's work runs down
  // plain arrays of numbers. A particle that dies keeps its slot (age >= life) until enough
  // slots are dead to be worth closing up, so a death costs no copying of the ones after it.
  struct Store {
    std::vector<double> x, y, speed, dir;
    std::vector<double> hx, hy;  // the unit vector of dir, worked out again only when dir changes
    std::vector<double> gx, gy;  // motion accumulated from gravity
    std::vector<double> size, angle;
    std::vector<double> fx, fy;  // the unit vector of angle, kept alongside it in the same way
    std::vector<int> life, age, frame;
    size_t count() const { return x.size(); }
    template <class F>
    void each_array(F&& f) {
      for (std::vector<double>* a :
           {&x, &y, &speed, &dir, &hx, &hy, &gx, &gy, &size, &angle, &fx, &fy})
        f(*a);
      for (std::vector<int>* a : {&life, &age, &frame}) f(*a);
    }
  };
  // Slots [begin, end) of one type: a burst, or a stream's emissions frame after frame.
  struct Run {
    ParticleTypeId type;
    size_t begin, end;
  };
  struct System {
    int depth = 0;
    Store p;
    std::vector<Run> runs;  // cover every slot, in order; neighbours differ in type
    int live = 0;           // slots whose particle still lives
    std::vector<Emitter> emitters;
  };
  void spawn(System& sys, ParticleTypeId type_id, double x, double y);
  void emit_region(System& sys, const Emitter& em, ParticleTypeId type, int count);
  // Steps the older slots of one run; returns how many of them still live.
  int step_run(Store& p, const ParticleType& t, Vec2 pull, size_t begin, size_t end);
  // Closes up the dead slots, keeping the order, and joins runs that come to touch.
  void compact(System& sys);
  void draw_run(const Store& p, const Run& run, const ParticleType& t, const Picture& pic,
                Canvas& canvas) const;

  Random& random_;
  std::vector<std::unique_ptr<System>> systems_;      // null slots are destroyed
  std::vector<std::unique_ptr<ParticleType>> types_;  // null slots are destroyed
  std::vector<Vec2> gravity_;  // each type's pull this frame, by type id; kept between frames
  // Working arrays kept between frames, so a settled frame allocates nothing: the random
  // jitters and turns of a run's step, the looks of its quads, their corners, the quads themselves.
  std::vector<double> jitter_[4];
  std::vector<double> turn_;
  std::vector<size_t> kept_;
  mutable std::vector<double> life_t_, mixed_;
  mutable std::vector<uint8_t> rgb_[3];
  mutable std::vector<float> alpha_;
  mutable std::vector<float> corners_;  // 8 a quad: x, y of its corners in turn
  mutable std::vector<DrawVertex> quads_;
};

}  // namespace pel
