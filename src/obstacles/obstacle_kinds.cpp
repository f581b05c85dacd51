// The catalogue: each kind is a row of the table of its family.
#include "obstacles/obstacle_kinds.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "obstacles/animated_obstacle.h"
#include "obstacles/glowing_obstacle.h"
#include "obstacles/obstacle_spark.h"
#include "obstacles/score_gate.h"
#include "obstacles/shard.h"
#include "obstacles/sliding_half.h"
#include "obstacles/stage_marker.h"
#include "obstacles/turning_obstacle.h"

namespace pel {

namespace {

struct GlowingKind {
  const char* name;
  ObstacleLook look;
  GlowSpot spot;
};
// collision_1big has no rules of its own; it falls, glows and breaks like collision_1big174.
constexpr GlowingKind kGlowing[] = {
    {"collision_1", {"spr_collision_1", true}, {86, -118, 24, 86, -110}},
    {"collision_2", {"spr_collision_2", true}, {-86, -118, 24, -89, -110}},
    {"collision_1big", {"spr_collision_1big", true}, {176, -122, 20, 176, -138}},
    {"collision_2big", {"spr_collision_2big", true}, {-176, -122, 20, -176, -138}},
};

struct TurningKind {
  const char* name;
  ObstacleLook look;
  TurnRange turn;
};
constexpr TurningKind kTurning[] = {
    {"collision_3", {"spr_collision_3", true}, {+1, 0, 15}},
    {"collision_4", {"spr_collision_4", true}, {-1, 0, 25}},
};

struct SlidingKind {
  const char* name;
  ObstacleLook look;
  SlideRule rule;
};
// Dropped at 140 and 578, the closing pair comes to rest at 388 and 381.
constexpr SlidingKind kSliding[] = {
    {"d_left", {"spr_d_left", true}, {94, +1, 388, true}},
    {"d_right", {"spr_d_right", true}, {94, -1, 381, false}},
};

struct AnimatedKind {
  const char* name;
  ObstacleLook look;
};
// obstacle_right_anim has no rules of its own; it mirrors obstacle_left_anim in look and life.
constexpr AnimatedKind kAnimated[] = {
    {"obstacle_left_anim", {"spr_obstacle_left_anim", false}},
    {"obstacle_right_anim", {"spr_obstacle_right_anim", false}},
};

struct GateKind {
  const char* name;
  GateSpeed speed;
};
constexpr GateKind kGates[] = {
    {"pointHD", {20, 1}},
    {"point", {40, 2}},
};

struct MarkerKind {
  const char* name;
  MarkerRule rule;
};
// stageupHD has no rules of its own; should it ever fall, it acts as the level middle marker.
constexpr MarkerKind kMarkers[] = {
    {"stageupHD1", {"spr_stageup", 1.5, MarkerContact::kStageSound}},
    {"stageup", {"spr_stageup", 0.5, MarkerContact::kLevelUp}},
    {"stageuparrivo", {"spr_stageuparrivo", 1.5, MarkerContact::kFinish}},
    {"stageupHD", {"spr_stageup", 1.5, MarkerContact::kStageSound}},
};

template <class T, class... Args>
void add(Kinds& kinds, const char* name, const std::vector<std::string>& touches, Args... args) {
  kinds.add(
      name, {}, [=] { return std::make_unique<T>(args...); }, touches);
}

}  // namespace

void register_obstacle_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  const std::vector<std::string> shatterers(std::begin(kShatterers), std::end(kShatterers));
  for (const GlowingKind& g : kGlowing) add<GlowingObstacle>(k, g.name, shatterers, g.look, g.spot);
  for (const TurningKind& t : kTurning) add<TurningObstacle>(k, t.name, shatterers, t.look, t.turn);
  for (const SlidingKind& s : kSliding) add<SlidingHalf>(k, s.name, shatterers, s.look, s.rule);
  for (const AnimatedKind& a : kAnimated) add<AnimatedObstacle>(k, a.name, shatterers, a.look);
  for (const GateKind& g : kGates) add<ScoreGate>(k, g.name, {}, g.speed);
  const std::vector<std::string> touchers(std::begin(kMarkerTouchers), std::end(kMarkerTouchers));
  for (const MarkerKind& m : kMarkers) add<StageMarker>(k, m.name, touchers, m.rule);
  register_shard_kinds(rt);
  k.add<ObstacleSpark>("playerparticle1");
}

}  // namespace pel
