/*
 * Plays the game by looking ahead: each frame it gathers the room's pieces, simulates the pair of
 * squares under four fixed poses, and steps the falling pieces along to find the first frame at
 * which each pose fails. The constructor turns kind names into a role table, and the rest of the
 * code works from roles. A frame runs through act(): room change, advertisement, held game, look,
 * foresee, choice of pose, finger events, and last the image angles, which the next frame needs to
 * tell which pieces turn. The simulation repeats the game's own order of steps, so a change there
 * must be made here too.
 */
#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "obstacles/sliding_half.h"
#include "players/pair_steps.h"
#include "players/player.h"
#include "players/player_touches.h"
#include "power/power_form.h"
#include "runtime/fmath.h"
#include "services/house_interstitial.h"

namespace pel {

namespace {

constexpr double kFingerY = 1100;
constexpr double kLeftFingerX = 180;
constexpr double kRightFingerX = 540;

// Indexed by Pose, so the entries must stay in the order rest, left, right, apart.
constexpr HeldKeys kKeys[kPoseCount] = {{false, false}, {true, false}, {false, true}, {true, true}};

const char* const kCoins[] = {"collision_S", "collision_D", "collision_C"};
const char* const kEnds[] = {"player_b_last0", "player_b_last", "player_b_last1", "player_b_last2"};

// The sideways kinds: below their line they veer at a fixed speed and fall at the room's base
// speed; when the room holds their wall, it stops them with their outer edge at `edge`.
struct SidewaysRule {
  const char* kind;
  double line;
  double hspeed;
  const char* wall;
  double edge;
};
// A rule's position here is also its index in View::side_wall, which has room for two; a third
// rule needs a larger array there.
constexpr SidewaysRule kSideways[] = {
    {"collision_sx", 420, -15, "side_wall", 12},
    {"collision_dx", 400, 15, "side_Wallrihgt", 708},
};

// Held long enough to count, then let go: a prompt hands over 30 frames after the release.
struct PromptRule {
  const char* kind;
  Pose pose;
  int hold;
};
constexpr PromptRule kPrompts[] = {
    {"pressleft", Pose::kLeft, 20},
    {"pressright", Pose::kRight, 20},
    {"pressboth", Pose::kApart, 20},
    {"sologialli", Pose::kLeft, 5},
};

Shape moved(Shape s, double dx, double dy) {
  for (Vec2& c : s.corner) c = {c.x + dx, c.y + dy};
  s.bounds = {s.bounds.left + dx, s.bounds.top + dy, s.bounds.right + dx, s.bounds.bottom + dy};
  return s;
}

bool boxes_overlap(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 100 and one starting at 100 are apart.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool disc_touches(double cx, double cy, double r, const Box& b) {
  // Clamping the centre into the box gives the box's nearest point. With the centre at (0, 0), r =
  // 10 and a box whose top left corner is (6, 8), the squared distance is 100, which is not below
  // 100, so they do not touch.
  const double nx = std::clamp(cx, b.left, b.right), ny = std::clamp(cy, b.top, b.bottom);
  return (cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) < r * r;
}

// A shape turning about (x, y) stays inside the disc through its farthest corner...
double outer_radius(const Shape& s, double x, double y) {
  double r = 0;
  for (const Vec2& c : s.corner) r = std::max(r, fmath::hypot(c.x - x, c.y - y));
  return r;
}

// ... and always covers the disc up to its nearest edge.
double inner_radius(const Shape& s, double x, double y) {
  double r = outer_radius(s, x, y);
  // The cross product over the edge's length is the distance from (x, y) to the line through that
  // edge. An edge of no length has no line and would divide by zero, so it is skipped.
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = s.corner[i];
    const Vec2& b = s.corner[(i + 1) % 4];
    const double len = fmath::hypot(b.x - a.x, b.y - a.y);
    if (len > 0) r = std::min(r, std::abs((b.x - a.x) * (a.y - y) - (a.x - x) * (b.y - a.y)) / len);
  }
  return r;
}

double move_of(const Instance& square) {
  if (const auto* p = dynamic_cast<const PlayerBase*>(&square)) return 9 * p->moveSpeed;
  if (const auto* p = dynamic_cast<const PowerSquare*>(&square)) return 9 * p->moveSpeed;
  // A square of neither class gets no speed of its own in the plan.
  return 0;
}

}  // namespace

// Where the two squares will stand under each pose, frame by frame.
struct Bot::Pair {
  // The shapes are measured once, at left_x and right_x; a planned place becomes an offset from
  // there, so no shape is asked for again per frame.
  Shape left_shape, right_shape;
  double left_x = 0, right_x = 0;
  Box band;              // the rows the squares cover
  int harmful_from = 1;  // the power form makes obstacles harmless and coins uncatchable before
  // Entry 0 is where the square stands now, entry k where it stands after k frames, hence the
  // extra element.
  double left_at[kPoseCount][kHorizon + 1];
  double right_at[kPoseCount][kHorizon + 1];

  Shape left_square(int pose, int k) const {
    return moved(left_shape, left_at[pose][k] - left_x, 0);
  }
  Shape right_square(int pose, int k) const {
    return moved(right_shape, right_at[pose][k] - right_x, 0);
  }
};

Bot::Bot(Runtime& rt, const Globals& globals) : rt_(rt), g_(globals) {
  const Kinds& kinds = rt.kinds();
  ad_kind_ = kinds.find("house_interstitial");
  // The table is sized here once; role_of() gives a kind with a later id no role.
  roles_.resize(size_t(kinds.size()));
  // Listed first, so that what kills wins over what a kind also is.
  auto mark = [&](const char* name, Role role, int index = -1) {
    // A name that is not registered is skipped. Otherwise the role goes to all kinds that count as
    // the named one and have no role yet, so the order of the calls below decides conflicts.
    const KindId id = kinds.find(name);
    if (id == kNoKind) return;
    for (KindId k = 0; k < kinds.size(); ++k)
      if (roles_[size_t(k)].role == Role::kNone && kinds.is_a(k, id))
        roles_[size_t(k)] = {role, int8_t(index)};
  };
  for (const char* name : kKillKinds) mark(name, Role::kDeadly);
  for (const char* name : kCoins) mark(name, Role::kCoin);
  mark("player_left", Role::kLeft);
  mark("player_right", Role::kRight);
  mark("power_pleft", Role::kPowerLeft);
  mark("power_pright", Role::kPowerRight);
  for (const char* name : kEnds) mark(name, Role::kEnd);
  mark("coll", Role::kWall);
  for (size_t i = 0; i < std::size(kPrompts); ++i) mark(kPrompts[i].kind, Role::kPrompt, int(i));
  for (size_t i = 0; i < std::size(kSideways); ++i) {
    mark(kSideways[i].wall, Role::kSideWall, int(i));
    // A sideways piece keeps its role and gains its rule.
    if (const KindId id = kinds.find(kSideways[i].kind); id != kNoKind)
      for (KindId k = 0; k < kinds.size(); ++k)
        if (kinds.is_a(k, id)) roles_[size_t(k)].index = int8_t(i);
  }
}

const Bot::KindRole& Bot::role_of(const Instance& in) const {
  return in.kind() >= 0 && size_t(in.kind()) < roles_.size() ? roles_[size_t(in.kind())] : no_role_;
}

// The view keeps bare pointers to instances, so it holds good just for the look it was filled in.
// The vectors are cleared, not replaced, to reuse their memory from frame to frame.
void Bot::look(View& view) const {
  view.left = view.right = view.prompt = nullptr;
  view.power = view.over = false;
  view.prompt_rule = -1;
  view.pieces.clear();
  view.walls.clear();
  view.side_wall[0] = view.side_wall[1] = false;
  const Instance *power_left = nullptr, *power_right = nullptr;
  rt_.each_instance([&](const Instance& in) {
    const KindRole& r = role_of(in);
    switch (r.role) {
      case Role::kNone:
        break;
      case Role::kDeadly:
      case Role::kCoin:
        view.pieces.push_back(&in);
        break;
      case Role::kLeft:
        if (!view.left) view.left = &in;
        break;
      case Role::kRight:
        if (!view.right) view.right = &in;
        break;
      case Role::kPowerLeft:
        if (!power_left) power_left = &in;
        break;
      case Role::kPowerRight:
        if (!power_right) power_right = &in;
        break;
      case Role::kEnd:
        view.over = true;
        break;
      case Role::kWall:
        view.walls.push_back(rt_.shape_of(in).bounds);
        break;
      case Role::kSideWall:
        view.side_wall[size_t(r.index)] = true;
        break;
      case Role::kPrompt:
        if (!view.prompt) {
          view.prompt = &in;
          view.prompt_rule = r.index;
        }
        break;
    }
  });
  // The power pair stands in when no ordinary left square is there. Both pointers are replaced
  // together, so a lone power square leaves right null and playing() says no.
  if (!view.left && power_left) {
    view.power = true;
    view.left = power_left;
    view.right = power_right;
  }
}

bool Bot::playing(const View& view) const {
  return view.left && view.right && !view.over;
}

void Bot::plan(const View& view, Pair& pair) const {
  // Both squares must be present: callers check playing() first.
  const Instance& left = *view.left;
  const Instance& right = *view.right;
  pair.left_shape = rt_.shape_of(left);
  pair.right_shape = rt_.shape_of(right);
  pair.left_x = left.x;
  pair.right_x = right.x;
  // Just the top and bottom of the band are used, so its sides stay 0.
  pair.band = {0, std::min(pair.left_shape.bounds.top, pair.right_shape.bounds.top), 0,
               std::max(pair.left_shape.bounds.bottom, pair.right_shape.bounds.bottom)};
  pair.harmful_from = 1;
  if (view.power) {
    // Until the steady timer has run, the ending's length is not known: count it as none.
    const int ends_in = left.timer(4) > 0 ? left.timer(4) : left.timer(3);
    // With timer 4 at 0 and timer 3 at 25, contact counts from frame 25 on; a timer that is not
    // running gives 1, which means at once.
    pair.harmful_from = std::max(1, ends_in);
  }

  // The squares step as they do in the game, against the walls and each other.
  auto box_at = [](const Shape& s, double from, double to, double dx) {
    return Box{s.bounds.left + to - from + dx, s.bounds.top, s.bounds.right + to - from + dx,
               s.bounds.bottom};
  };
  auto clear_of_walls = [&](const Box& b) {
    return std::none_of(view.walls.begin(), view.walls.end(),
                        [&](const Box& w) { return boxes_overlap(b, w); });
  };
  const double left_move = move_of(left), right_move = move_of(right);
  // The square with the lower id moves first and the other is then tested against its new place.
  // Swapping them would change the outcome when the two meet.
  const bool right_first = right.id() < left.id();
  for (int p = 0; p < kPoseCount; ++p) {
    double xl = pair.left_x, xr = pair.right_x;
    // The boxes read xl and xr by reference, so a test made in the middle of a step sees the
    // square where it has got to.
    auto lbox = [&](double dx) { return box_at(pair.left_shape, pair.left_x, xl, dx); };
    auto rbox = [&](double dx) { return box_at(pair.right_shape, pair.right_x, xr, dx); };
    auto step_right = [&] {
      step_right_square(
          xr, kKeys[p], right_move, [&] { return clear_of_walls(rbox(1)); },
          [&] { return !boxes_overlap(rbox(-6), lbox(0)); });
    };
    auto step_left = [&] {
      step_left_square(
          xl, kKeys[p], left_move, [&] { return clear_of_walls(lbox(-1)); },
          [&] { return !boxes_overlap(lbox(1), rbox(0)); });
    };
    pair.left_at[p][0] = xl;
    pair.right_at[p][0] = xr;
    for (int k = 1; k <= kHorizon; ++k) {
      if (right_first) {
        step_right();
        step_left();
      } else {
        step_left();
        step_right();
      }
      pair.left_at[p][k] = xl;
      pair.right_at[p][k] = xr;
    }
  }
}

std::array<int, kPoseCount> Bot::foresee(const View& view) const {
  std::array<int, kPoseCount> fail;
  // Failures are only ever lowered from here with min, so the pieces can be taken in any order.
  fail.fill(kNoFailure);
  if (!playing(view)) return fail;
  Pair pair;
  plan(view, pair);
  // The whole horizon in the power form: nothing harms, and a coin passing is lost whatever
  // the pose, so it decides nothing.
  if (pair.harmful_from > kHorizon) return fail;

  for (const Instance* in : view.pieces) {
    const KindRole& role = role_of(*in);
    const bool deadly = role.role == Role::kDeadly;
    const Shape start = rt_.shape_of(*in);
    if (start.empty) continue;
    // A piece not seen before counts as turning if its angle is not 0. One that appears at 45
    // degrees is a disc in its first look, and its true shape in the next if the angle is still
    // 45.
    auto seen = angles_.find(in->id());
    const bool turning =
        seen == angles_.end() ? in->image_angle != 0 : seen->second != in->image_angle;
    // A turning piece is foreseen as a disc about its origin: the one it can reach for what
    // kills, the one it always covers for a coin.
    const double radius = !turning ? 0
                          : deadly ? outer_radius(start, in->x, in->y)
                                   : inner_radius(start, in->x, in->y);
    const double top0 = turning ? in->y - radius : start.bounds.top;
    const double bottom0 = turning ? in->y + radius : start.bounds.bottom;

    const auto* half = dynamic_cast<const SlidingHalf*>(in);
    const SidewaysRule* side = role.index >= 0 ? &kSideways[role.index] : nullptr;
    const bool side_wall = side && view.side_wall[size_t(role.index)];
    // The greatest fall speed used for ruling a piece out. At speed 10 it can fall 600 in the 60
    // frames, so one whose bottom is at -700 cannot reach a band lower than -100.
    const double fastest = std::max({in->vspeed, side ? g_.vspeed : 0.0, 0.0});
    if (bottom0 + fastest * kHorizon <= pair.band.top) continue;  // far above
    // A coin already below the pair is dropped here, so it is not counted as a fresh loss under
    // all four poses.
    if (top0 >= pair.band.bottom && in->vspeed >= 0) continue;    // gone past

    // The piece is stepped on copies; the instance itself must stay untouched.
    double x = in->x, y = in->y, hspeed = in->hspeed, vspeed = in->vspeed;
    bool done[kPoseCount] = {};  // killed, or the coin caught
    for (int k = 1; k <= kHorizon; ++k) {
      // The piece's own step, then the move.
      if (half) {
        // The slide comes before the speed is added, and the clamp keeps the half from passing its
        // limit in its direction of travel.
        const SlideRule& rule = half->rule();
        if (y > rule.start_below) x += rule.direction * half->slide_step();
        if (rule.direction > 0 ? x > rule.limit : x < rule.limit) x = rule.limit;
      }
      if (side && y > side->line) {
        hspeed = side->hspeed;
        vspeed = g_.vspeed;
      }
      x += hspeed;
      y += vspeed;
      if (side_wall) {
        // If the left edge would reach 5 where the wall stops it at 12, the piece is pushed back
        // by 7. Below its line it gets its speed again next frame and is stopped again, so it
        // rests against the wall.
        const double edge = (side->hspeed < 0 ? start.bounds.left : start.bounds.right) + x - in->x;
        if (side->hspeed < 0 ? edge < side->edge : edge > side->edge) {
          x += side->edge - edge;
          hspeed = 0;
        }
      }
      const double dx = x - in->x, dy = y - in->y;
      // A coin leaving the band's bottom fails the poses that have not caught it. A falling piece
      // is then finished with, but a rising one is followed further, since it may enter the band.
      if (top0 + dy >= pair.band.bottom) {
        if (!deadly)
          for (int p = 0; p < kPoseCount; ++p)
            if (!done[p]) fail[p] = std::min(fail[p], k);
        if (vspeed >= 0) break;
        continue;
      }
      if (bottom0 + dy <= pair.band.top || k < pair.harmful_from) continue;
      const Shape shape = turning ? Shape{} : rt_.shape_of(*in, dx, dy);
      bool all_done = true;
      for (int p = 0; p < kPoseCount; ++p) {
        // A pose that already fails by frame k cannot be made worse by a later kill, so it also
        // does not keep the loop going.
        if (done[p] || (deadly && fail[p] <= k)) continue;
        const Shape squares[2] = {pair.left_square(p, k), pair.right_square(p, k)};
        for (const Shape& sq : squares)
          if (turning ? disc_touches(x, y, radius, sq.bounds) : shapes_overlap(shape, sq))
            done[p] = true;
        if (done[p] && deadly) fail[p] = std::min(fail[p], k);
        all_done = all_done && done[p];
      }
      if (all_done) break;
    }
  }
  return fail;
}

std::array<int, kPoseCount> Bot::failures() const {
  // Uses a view of its own, not view_, to leave the bot unchanged; which pieces turn is still
  // judged by the angles act() last stored.
  View view;
  look(view);
  return foresee(view);
}

Pose Bot::best(const std::array<int, kPoseCount>& fail, const Pose* first) const {
  // The latest failure wins; ties go to the prompt's pose, then the pose held, then rest.
  Pose order[2 + kPoseCount];
  int n = 0;
  if (first) order[n++] = *first;
  order[n++] = pose_;
  for (int p = 0; p < kPoseCount; ++p) order[n++] = Pose(p);
  Pose pick = order[0];
  // The strict comparison lets the earlier entry keep a tie. If the prompt's left pose fails at 30
  // and the held right pose and rest both give 61, right wins over left and rest does not displace
  // it.
  for (int i = 1; i < n; ++i)
    if (fail[size_t(order[i])] > fail[size_t(pick)]) pick = order[i];
  return pick;
}

Pose Bot::choose() const {
  return best(failures(), nullptr);
}

bool Bot::prompt_pose(const View& view, Pose* pose) {
  if (!view.prompt) {
    prompt_ = kNoInstance;
    return false;
  }
  // A new prompt restarts the count, even when it directly follows another.
  if (view.prompt->id() != prompt_) {
    prompt_ = view.prompt->id();
    prompt_frames_ = 0;
  }
  // With a hold of 20, counts 0 to 19 ask for the rule's pose and later ones for rest, which is
  // the release. It is a preference: best() overrules it when another pose survives longer.
  const PromptRule& rule = kPrompts[view.prompt_rule];
  *pose = prompt_frames_++ < rule.hold ? rule.pose : Pose::kRest;
  return true;
}

void Bot::act(std::vector<InputEvent>& events) {
  // Angles and the prompt belong to the room that was left. The advertisement finger's state is
  // kept, so a finger put down before the change is still lifted.
  if (rt_.room() != room_) {
    room_ = rt_.room();
    angles_.clear();
    prompt_ = kNoInstance;
    pose_ = Pose::kRest;
  }
  // Comes before the held test, so an advertisement is closed even while the game is held.
  if (close_ad(events)) {
    pose_ = Pose::kRest;
    hold(pose_, events);
    return;
  }
  // A held game (the quit question, a screen over it) goes on exactly where it stopped: so
  // does the bot, with its fingers where they were and nothing of what it saw forgotten.
  if (rt_.held()) return;
  look(view_);
  Pose want = Pose::kRest;
  if (playing(view_)) {
    Pose prompt;
    const bool answering = prompt_pose(view_, &prompt);
    want = best(foresee(view_), answering ? &prompt : nullptr);
  }
  pose_ = want;
  hold(want, events);
  // Must follow foresee(), which compares against the previous look; stored earlier, the angles
  // would match and no piece would seem to turn.
  remember_angles(view_);
}

bool Bot::close_ad(std::vector<InputEvent>& events) {
  InputEvent e;
  e.finger = kAdFinger;
  e.x = HouseInterstitial::kCloseX;
  e.y = HouseInterstitial::kCloseY;
  // The release is sent first and without looking for the advertisement, which may be gone after
  // the press.
  if (ad_finger_down_) {
    ad_finger_down_ = false;
    e.type = InputEvent::Type::kFingerUp;
    events.push_back(e);
    return true;
  }
  bool open = false, closable = false;
  if (ad_kind_ == kNoKind) return false;
  rt_.each(ad_kind_, [&](Instance& in) {
    open = true;
    closable = closable || static_cast<HouseInterstitial&>(in).closable();
  });
  if (closable) {
    ad_finger_down_ = true;
    e.type = InputEvent::Type::kFingerDown;
    events.push_back(e);
  }
  // An advertisement that cannot be closed yet also returns true, so the pair's fingers stay up
  // while it waits.
  return open;
}

void Bot::hold(Pose pose, std::vector<InputEvent>& events) {
  struct Finger {
    int id;
    double x;
    bool want;
  };
  const Finger fingers[] = {
      {kLeftFinger, kLeftFingerX, pose == Pose::kLeft || pose == Pose::kApart},
      {kRightFinger, kRightFingerX, pose == Pose::kRight || pose == Pose::kApart},
  };
  // Wanted fingers are compared with those the runtime has down, not with the last pose, so an
  // event is sent just where they differ.
  const auto& down = rt_.input().fingers();
  for (const Finger& f : fingers) {
    const bool is_down = down.count(f.id) > 0;
    if (f.want == is_down) continue;
    InputEvent e;
    e.type = f.want ? InputEvent::Type::kFingerDown : InputEvent::Type::kFingerUp;
    e.finger = f.id;
    e.x = f.x;
    e.y = kFingerY;
    events.push_back(e);
  }
}

void Bot::remember_angles(const View& view) {
  // Built afresh from the pieces in view, so those that have gone drop out and the map does not
  // grow; the swap keeps both maps' storage in use.
  next_angles_.clear();
  for (const Instance* in : view.pieces) next_angles_[in->id()] = in->image_angle;
  angles_.swap(next_angles_);
}

}  // namespace pel
