// The effects pack's small routines: random helpers, colours, random walks and circles along
// paths, and the controller `fx` whose spark system and settings every bolt of the pack reads.
#pragma once

#include "game/game.h"
#include "runtime/path.h"

namespace pel {

// Uniform in (-t, t].
double tolerance(Random& rnd, double t);
// Full saturation and value, a uniform hue in [0, 255) on the 0-255 hue scale.
Color random_color(Random& rnd);
// The full-saturation, full-value colour of a hue on the 0-255 scale (wrapping).
Color hue_color(double hue);
// a mixed the fraction t toward b.
Color mix_color(Color a, Color b, double t);

// Directions in degrees counterclockwise with y down.
double point_direction(double x1, double y1, double x2, double y2);
Vec2 along(double length, double direction);

// A random walk from (x1, y1) toward (x2, y2), one step at a time, each turned by `turn`
// plus up to +-spread; every point carries a sideways value. A walk that a large turn sends
// circling stops after a bounded number of steps and jumps to its target, so it always ends.
void path_random(Random& rnd, double x1, double y1, double x2, double y2, Path& path, double step,
                 double spread, double turn);
// The most steps a walk of this length may take.
int walk_step_bound(double distance, double step);
// A closed ring of count points about (cx, cy), radius r2 less up to r2 - r1, scaled.
void path_random_circle1(Random& rnd, Path& path, double cx, double cy, double r1, double r2,
                         double start, int count, double xscale, double yscale);
// count + 1 points from A moved the fraction w toward B.
void path_interpolate(const Path& a, const Path& b, int count, double w, Path& out);

// The controller of the pack's rooms.
class Fx : public GameInstance {
 public:
  double curl = 0;
  double particles = 1;
  ParticleSystemId system = kNoParticleId;
  ParticleTypeId lsparks = kNoParticleId;
  ParticleTypeId cubesparks = kNoParticleId;

  void on_create() override;
  void on_destroy() override { release(); }
  void on_room_end() override { release(); }
  void on_room_start() override;
  void on_step() override;
  void on_key_pressed(Key key) override;
  void on_wheel(int delta) override;
  void on_draw() override;

  // The system and the two spark types.
  void load_particles();

 private:
  void release();
};

// The first `fx` (or `fx1`) of the room, null when there is none.
Fx* find_fx(Runtime& rt, std::string_view kind = "fx");
// The extra turn of the pack's walks: the controller's `curl`, 0 without one.
double fx_curl(Runtime& rt, std::string_view kind = "fx");

// With one chance in n, one spark of the streak or square type in the controller's system.
// `shown` scales only how much of it shows (0 behind a word): the throw itself, and the random
// numbers it takes, stay the same.
void create_lsparks(Runtime& rt, double x, double y, double direction, double spread, double n,
                    double f, Color colour, double alpha, double shown = 1);
void create_blocksparks(Runtime& rt, double x, double y, double direction, double spread, double n,
                        double f, Color colour, double alpha, double shown = 1);

// The nearest live instance of the kind within radius r of (x, y); null for none or kNoKind.
Instance* attractor_within(Runtime& rt, KindId kind, double x, double y, double r);

// Lines in (64, 64, 64) every 32 units across the room; the drawing colour ends white.
void draw_grid(Runtime& rt);

// Escape in the pack's rooms: the quit question, unless the room's own controller asks it.
// Its kind stands by in the room and asks on the key.
void stand_quit_question(Runtime& rt);

void register_fx_kinds(Runtime& rt);

}  // namespace pel
