// The catalogue: each kind is a row of the table of its family.
#include "obstacles/obstacle_kinds.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "obstacles/animated_obstacle.h"
#include "obstacles/coin.h"
#include "obstacles/decoration.h"
#include "obstacles/glowing_obstacle.h"
#include "obstacles/obstacle_spark.h"
#include "obstacles/score_gate.h"
#include "obstacles/shard.h"
#include "obstacles/sideways_obstacle.h"
#include "obstacles/sliding_half.h"
#include "obstacles/stage_marker.h"
#include "obstacles/turning_obstacle.h"

namespace pel {

namespace {

// Every kind below falls in the directors' patterns. The kinds the squares' kill handler does
// not name are declared children of one it does (`member_of`), so touching any of them kills.

struct GlowingKind {
  const char* name;
  const char* member_of;
  ObstacleLook look;
  GlowSpot spot;
  int turn;
};
// collision_1big has no rules of its own; it falls, glows and breaks like collision_1big174.
constexpr GlowingKind kGlowing[] = {
    {"collision_1", "", {"spr_collision_1", true}, {86, -118, 24, 86, -110}, 0},
    {"collision_2", "", {"spr_collision_2", true}, {-86, -118, 24, -89, -110}, 0},
    {"collision_1big", "", {"spr_collision_1big", true}, {176, -122, 20, 176, -138}, 0},
    {"collision_2big", "", {"spr_collision_2big", true}, {-176, -122, 20, -176, -138}, 0},
    {"collision_1big174",
     "collision_1big",
     {"spr_collision_1big", true},
     {176, -122, 20, 176, -138},
     0},
    // The square kinds glow from their centre.
    {"collision_sq1", "collision_1", {"spr_collision_sq1", true}, {0, 0, 24, 0, 0}, 0},
    {"collision_sq2", "collision_2", {"spr_collision_sq2", true}, {0, 0, 24, 0, 0}, 0},
    {"collision_sq19", "collision_4", {"spr_collision_sq19", true}, {0, 0, 24, 0, 0}, 8},
};

struct TurningKind {
  const char* name;
  const char* member_of;
  ObstacleLook look;
  TurnRange turn;
};
// collision_sq3, collision_sq14 and collision_sq17 have no rules of their own: a wide slab, a
// slowly turning square and a small block in the middle of the room.
constexpr TurningKind kTurning[] = {
    {"collision_3", "", {"spr_collision_3", true}, {+1, 0, 15}},
    {"collision_4", "", {"spr_collision_4", true}, {-1, 0, 25}},
    {"collision_5", "collision_3", {"spr_collision_5", true}, {+1, 30, 30}},
    {"collision_sq31", "collision_3", {"spr_collision_sq31", false}, {+1, 0, 15}},
    {"collision_sq3", "collision_4", {"spr_collision_sq3", true}, {+1, 0, 0}},
    {"collision_sq14", "collision_4", {"spr_collision_sq14", true}, {+1, 4, 4}},
    {"collision_sq17", "collision_4", {"spr_collision_sq17", true}, {+1, 0, 0}},
    // The barriers do not turn; their images run at their own pace.
    {"collision_CSX", "collision_3", {"spr_collision_CSX", false, 0.5}, {+1, 0, 0}},
    {"collision_CDX", "collision_3", {"spr_collision_CDX", false, 0.5}, {+1, 0, 0}},
};

struct SlidingKind {
  const char* name;
  const char* member_of;
  ObstacleLook look;
  SlideRule rule;
};
// Dropped at 140 and 578, the closing pair comes to rest at 388 and 381; the opening pair is
// dropped where the closing one rests and opens out to where it starts.
constexpr SlidingKind kSliding[] = {
    {"d_left", "", {"spr_d_left", true}, {94, +1, 388, true}},
    {"d_right", "", {"spr_d_right", true}, {94, -1, 381, false}},
    {"d_left1", "d_left", {"spr_d_left", true}, {300, -1, 140, true}},
    {"d_right1", "d_right", {"spr_d_right", true}, {300, +1, 578, false}},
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

struct SidewaysKind {
  const char* name;
  ObstacleLook look;
  VeerRule rule;
};
constexpr SidewaysKind kSideways[] = {
    {"collision_sx", {"spr_collision_sx", false}, {420, -1, "side_wall"}},
    {"collision_dx", {"spr_collision_dx", false}, {400, +1, "side_Wallrihgt"}},
};

struct CoinKind {
  const char* name;
  ObstacleLook look;
  CoinRule rule;
};
constexpr CoinKind kCoins[] = {
    {"collision_S", {"spr_collision_S", true}, {"wallimpact1", +3, CoinMiss::kFreezeAll}},
    {"collision_D", {"spr_collision_D", true}, {"wallimpact11", -3, CoinMiss::kFreezeKeepLeft}},
    {"collision_C", {"spr_collision_C", true}, {"wallimpact111", 0, CoinMiss::kNoFreeze}},
};

struct DeadlyCoinKind {
  const char* name;
  ObstacleLook look;
  int turn;
};
constexpr DeadlyCoinKind kDeadlyCoins[] = {
    {"collision_S1", {"spr_collision_S1", false}, +3},
    {"collision_D1", {"spr_collision_D1", false}, -3},
    {"collision_C1", {"spr_collision_C1", false}, 0},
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

struct StillKind {
  const char* name;
  const char* picture;
};
constexpr StillKind kStill[] = {
    {"side_wall", "spr_side_wall"},
    {"side_Wallrihgt", "spr_side_Wallrihgt"},
    {"object106", "spr_object106"},
    {"object1061", "spr_object1061"},
};

template <class T, class... Args>
void add(Kinds& kinds, const char* name, const char* parent,
         const std::vector<std::string>& touches, Args... args) {
  kinds.add(
      name, parent, [=] { return std::make_unique<T>(args...); }, touches);
}

}  // namespace

void register_obstacle_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  const std::vector<std::string> shatterers(std::begin(kShatterers), std::end(kShatterers));
  // Parents come first: the turning kill kinds, then the rest of each table after its own.
  for (const TurningKind& t : kTurning)
    add<TurningObstacle>(k, t.name, t.member_of, shatterers, t.look, t.turn);
  for (const GlowingKind& g : kGlowing)
    add<GlowingObstacle>(k, g.name, g.member_of, shatterers, g.look, g.spot, g.turn);
  for (const SlidingKind& s : kSliding)
    add<SlidingHalf>(k, s.name, s.member_of, shatterers, s.look, s.rule);
  for (const AnimatedKind& a : kAnimated) add<AnimatedObstacle>(k, a.name, "", shatterers, a.look);
  for (const StillKind& s : kStill) add<StillPicture>(k, s.name, "", {}, s.picture);
  for (const SidewaysKind& s : kSideways) {
    std::vector<std::string> touches = shatterers;
    touches.push_back(s.rule.wall);
    add<SidewaysObstacle>(k, s.name, "collision_3", touches, s.look, s.rule);
  }
  const std::vector<std::string> catchers(std::begin(kCoinCatchers), std::end(kCoinCatchers));
  for (const CoinKind& c : kCoins) add<Coin>(k, c.name, "", catchers, c.look, c.rule);
  for (const DeadlyCoinKind& c : kDeadlyCoins) add<DeadlyCoin>(k, c.name, "", {}, c.look, c.turn);
  for (const GateKind& g : kGates) add<ScoreGate>(k, g.name, "", {}, g.speed);
  const std::vector<std::string> touchers(std::begin(kMarkerTouchers), std::end(kMarkerTouchers));
  for (const MarkerKind& m : kMarkers) add<StageMarker>(k, m.name, "", touchers, m.rule);
  k.add<FloatingGem>("object105", {}, {"object106", "object1061"});
  register_shard_kinds(rt);
  k.add<ObstacleSpark>("playerparticle1");
}

}  // namespace pel
