/*
 * Runs six particle channels whose ids are kept as doubles in the globals. Every access goes
 * through slot, which turns a channel into pointers to its two ids. The effects fetch the
 * channel's type, write their look into it and then emit; several of them share a type, so the
 * look must be written right before each emission. The channels have to be created first, and
 * until then the effects find no type and do nothing.
 */
#include "effects/channels.h"

namespace pel {

namespace {
// Sparks fly in front of the play objects.
constexpr int kChannelDepth = -50;

struct Slot {
  double* system;
  double* type;
};

// Returns pointers into the globals, so the same lookup serves to read an id and to replace it. A
// value outside the enum gets the right top pair.
Slot slot(Globals& g, Channel c) {
  switch (c) {
    case Channel::kRtop:
      return {&g.sNameRtop, &g.pRtop};
    case Channel::kRbottom:
      return {&g.sNameRbottom, &g.pRbottom};
    case Channel::kLtop:
      return {&g.sNameLtop, &g.pLtop};
    case Channel::kLbottom:
      return {&g.sNameLbottom, &g.pLbottom};
    case Channel::kLblast:
      return {&g.sNameLblast, &g.pLblast};
    case Channel::kRblast:
      return {&g.sNameRblast, &g.pRblast};
  }
  return {&g.sNameRtop, &g.pRtop};
}

constexpr Channel kAll[] = {Channel::kRtop,    Channel::kRbottom, Channel::kLtop,
                            Channel::kLbottom, Channel::kLblast,  Channel::kRblast};
}  // namespace

// Sets each id to -1 once its system and type are destroyed, so no stale id stays behind. A second
// release therefore passes -1 to the destroy calls.
void release_particle_channels(Game& game) {
  ParticleWorld& pw = game.rt.particles();
  for (Channel c : kAll) {
    Slot s = slot(game.g, c);
    pw.destroy_system(ParticleSystemId(*s.system));
    pw.destroy_type(ParticleTypeId(*s.type));
    *s.system = *s.type = -1;
  }
}

void create_particle_channels(Game& game) {
  // The globals hold the ids, so writing new ones over live channels would lose the means to
  // destroy the old.
  release_particle_channels(game);
  ParticleWorld& pw = game.rt.particles();
  for (Channel c : kAll) {
    Slot s = slot(game.g, c);
    *s.system = pw.create_system(kChannelDepth);
    *s.type = pw.create_type();
  }
}

// One channel answers for all six, which holds as long as they are created and released together.
bool particle_channels_exist(Game& game) {
  return game.rt.particles().system_exists(ParticleSystemId(game.g.sNameRtop));
}

ParticleSystemId channel_system(const Game& game, Channel c) {
  // The cast is needed because slot hands out writable pointers; the id is only read here.
  return ParticleSystemId(*slot(const_cast<Globals&>(game.g), c).system);
}

ParticleType* channel_type(Game& game, Channel c) {
  return game.rt.particles().type(ParticleTypeId(*slot(game.g, c).type));
}

void channel_emit(Game& game, Channel c, double x, double y, int count) {
  Slot s = slot(game.g, c);
  game.rt.particles().emit(ParticleSystemId(*s.system), ParticleTypeId(*s.type), x, y, count);
}

void edge_spark(Game& game, Channel c, PictureId spark) {
  ParticleType* t = channel_type(game, c);
  // Without channels there is no type to write to, and no spark is thrown.
  if (!t) return;
  struct Look {
    double speed_min, speed_max, speed_incr, dir_min, dir_max, gravity, gravity_dir;
    int life_min, life_max;
    double x, y;
    bool sets_alpha_and_blend;  // the left bottom sparks keep the type's alpha and blend
  };
  static constexpr Look kRtop{10, 40, 0.1, 90, 130, 0.5, 230, 5, 30, 658, 810, true};
  static constexpr Look kRbottom{0, 50, 1, 240, 270, 0, 0, 2, 20, 695, 822, true};
  static constexpr Look kLtop{10, 40, 0.2, 50, 90, 0.5, 320, 5, 30, 20, 800, true};
  static constexpr Look kLbottom{0, 50, 0.2, 270, 300, 0, 0, 2, 20, 60, 820, false};
  // Any channel but the first three takes the left bottom look, the two blast channels included,
  // though the spark still goes out on the channel passed in.
  const Look& k = c == Channel::kRtop      ? kRtop
                  : c == Channel::kRbottom ? kRbottom
                  : c == Channel::kLtop    ? kLtop
                                           : kLbottom;
  t->picture = spark;
  t->animate = false;
  t->stretch = false;
  t->random_frame = false;
  if (k.sets_alpha_and_blend) {
    t->set_alpha1(1);
    t->additive = true;
  }
  t->speed_min = k.speed_min;
  t->speed_max = k.speed_max;
  t->speed_incr = k.speed_incr;
  t->speed_wobble = 0;
  t->dir_min = k.dir_min;
  t->dir_max = k.dir_max;
  t->dir_incr = 0;
  t->dir_wobble = 0;
  t->gravity = k.gravity;
  // Without gravity its direction has no effect, so the type keeps the old one; code that later
  // turns gravity on must set a direction too.
  if (k.gravity != 0) t->gravity_dir = k.gravity_dir;
  t->orient_min = t->orient_max = 0;
  t->orient_incr = t->orient_wobble = 0;
  t->orient_relative = true;
  t->life_min = k.life_min;
  t->life_max = k.life_max;
  channel_emit(game, c, k.x, k.y, 1);
}

}  // namespace pel

namespace pel {

namespace {
// A spray in every direction, turned to its motion: the common look of bursts and marker sparks.
void spray(ParticleType& t, PictureId pic, double speed_min, double speed_max, double turn,
           int life_min, int life_max) {
  t.picture = pic;
  t.animate = t.stretch = t.random_frame = false;
  t.set_alpha1(1);
  t.speed_min = speed_min;
  t.speed_max = speed_max;
  t.speed_incr = t.speed_wobble = 0;
  t.dir_min = 0;
  t.dir_max = 359;
  t.dir_incr = 0;
  t.dir_wobble = 2;
  // The top channels may still carry the gravity and speed change of an edge spark; both are
  // zeroed so that a burst flies straight out at an even speed.
  t.gravity = 0;
  t.orient_min = t.orient_max = 0;
  t.orient_incr = turn;
  t.orient_wobble = 0;
  t.orient_relative = true;
  t.additive = true;
  t.life_min = life_min;
  t.life_max = life_max;
}

PictureId picture_or_none(Game& game, const char* name) {
  return game.rt.pictures().find(name);
}
}  // namespace

void marker_sparks(Game& game, Channel c, PictureId spark, double x, double y) {
  ParticleType* t = channel_type(game, c);
  if (!t) return;
  // The look is written anew on every call, since an edge spark or a burst may have used the same
  // type in between.
  spray(*t, spark, 5, 50, 0, 20, 60);
  channel_emit(game, c, x, y, 5);
}

void side_burst(Game& game, bool left, double x, double y) {
  struct Step {
    Channel channel;
    const char* picture;
    double speed_max, turn;
    int life_max;
  };
  // The order of the entries is the order of emission. Blast pieces are slower, at 5 to 20, and
  // turn by 6; sparks reach 50 and do not turn.
  static constexpr Step kLeft[] = {{Channel::kLblast, "blast_left", 20, 6, 70},
                                   {Channel::kLtop, "spark_left", 50, 0, 60}};
  static constexpr Step kRight[] = {{Channel::kRblast, "blast_right", 20, 6, 70},
                                    {Channel::kRtop, "spark_right", 50, 0, 60}};
  // Both tables must keep the same length: the choice between two arrays works in this loop only
  // while their types match.
  for (const Step& s : left ? kLeft : kRight) {
    // Rooms without a director have no channels.
    ParticleType* t = channel_type(game, s.channel);
    // Skips just this channel, so the other one of the side can still emit.
    if (!t) continue;
    spray(*t, picture_or_none(game, s.picture), 5, s.speed_max, s.turn, 20, s.life_max);
    channel_emit(game, s.channel, x, y, 10);
  }
}

// Both sides burst from the same point, 40 particles in all when the four channels exist.
void end_burst(Game& game, double x, double y) {
  side_burst(game, true, x, y);
  side_burst(game, false, x, y);
}

}  // namespace pel
