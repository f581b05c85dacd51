#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
const PictureBank& empty_pictures() {
  static const PictureBank bank;
  return bank;
}
const SoundBank& empty_sounds() {
  static const SoundBank bank;
  return bank;
}
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// A timer that reached zero in this frame's timer phase and whose handler has not run yet.
constexpr int kTimerDue = -1;
// Depths the draw pass deals its items into before it falls back to sorting them.
constexpr size_t kMaxDrawRuns = 32;

struct RoomSize {
  double w, h;
};

RoomSize room_size(const RoomDef* r) {
  return {double(r ? r->width : kScreenW), double(r ? r->height : kScreenH)};
}

// Every corner of the picture lies within |dx| + |dy| of the origin whatever the angle, so an
// origin that far (and a unit more, for rounding) inside the room certainly overlaps it, and one
// that far beyond an edge is certainly outside: only instances near an edge need turned corners.
// Most are well inside, or well above the top while they wait to fall in.
enum class Side { kInside, kOutside, kNear };
Side side_of(const Picture& p, const Instance& in, RoomSize room) {
  const double dx = std::max(std::abs(double(-p.xorigin)), std::abs(double(p.width() - p.xorigin)));
  const double dy =
      std::max(std::abs(double(-p.yorigin)), std::abs(double(p.height() - p.yorigin)));
  const double reach = dx * std::abs(in.image_xscale) + dy * std::abs(in.image_yscale) + 1;
  if (in.x - reach > 0 && in.x + reach < room.w && in.y - reach > 0 && in.y + reach < room.h)
    return Side::kInside;
  if (in.x + reach < 0 || in.x - reach > room.w || in.y + reach < 0 || in.y - reach > room.h)
    return Side::kOutside;
  return Side::kNear;
}

// Right and bottom edges are exclusive, so a picture ending exactly at 0 covers no room pixel.
bool wholly_outside(const Runtime& rt, const Instance& in, RoomSize room) {
  if (const Picture* p = rt.picture_of(in.sprite_index); p && p->width() > 0) {
    const Side side = side_of(*p, in, room);
    if (side != Side::kNear) return side == Side::kOutside;
  }
  Box b = rt.bounds_of(in);
  return b.right <= 0 || b.left >= room.w || b.bottom <= 0 || b.top >= room.h;
}
}  // namespace

Runtime::Runtime(const RuntimeConfig& config)
    : pictures_(config.pictures_when_needed
                    ? PictureSource(config.pictures_when_needed)
                    : PictureSource(config.pictures ? *config.pictures : empty_pictures())),
      canvas_(config.canvas ? *config.canvas : null_canvas_, pictures_),
      random_(config.seed),
      particles_(random_),
      sounds_(mixer_, config.sounds ? *config.sounds : empty_sounds(), trace_, frame_),
      saves_(config.save_dir.empty() ? SaveFolder::default_dir()
                                     : std::filesystem::path(config.save_dir)) {
  clock_ = [this] { return double(frame_) * 1000.0 / 60.0; };
  saves_.set_clock([this] { return clock_ms(); });
}

Runtime::~Runtime() = default;

// --- Instances ----------------------------------------------------------------------------

std::unique_ptr<Instance> Runtime::make(KindId kind) {
  auto inst = kinds_.info(kind).make();
  inst->rt_ = this;
  inst->kind_ = kind;
  return inst;
}

void Runtime::trace_create(const Instance& in) {
  if (trace_.enabled() && !is_overlay_id(in.id()))
    trace_.begin(frame_, "create")
        .str("kind", in.kind_name())
        .num("id", in.id())
        .num("x", in.x)
        .num("y", in.y)
        .end();
}

Instance* Runtime::create(std::string_view kind, double x, double y) {
  return create(this->kind(kind), x, y);
}

Instance* Runtime::create_overlay(std::string_view kind, double x, double y) {
  return create_with_id(this->kind(kind), x, y, next_overlay_id_++);
}

Instance* Runtime::create(KindId kind, double x, double y) {
  return create_with_id(kind, x, y, next_id_++);
}

Instance* Runtime::create_with_id(KindId kind, double x, double y, InstanceId id) {
  auto owned = make(kind);
  Instance* in = owned.get();
  in->id_ = id;
  in->x = in->xprevious = in->xstart = x;
  in->y = in->yprevious = in->ystart = y;
  order_.push_back(std::move(owned));
  by_id_[in->id_] = in;
  trace_create(*in);
  in->on_create();
  // Judged where the create handler left it, with the picture it chose.
  if (in->alive_) in->outside_ = wholly_outside(*this, *in, room_size(room_def_));
  return in;
}

void Runtime::destroy(Instance& inst) {
  if (!inst.alive_) return;
  inst.alive_ = false;
  by_id_.erase(inst.id_);
  dirty_ = true;
  if (trace_.enabled() && !is_overlay_id(inst.id_))
    trace_.begin(frame_, "destroy").str("kind", inst.kind_name()).num("id", inst.id_).end();
  inst.on_destroy();
}

Instance* Runtime::change_kind(Instance& inst, std::string_view kind) {
  if (!inst.alive_) return nullptr;
  KindId to = this->kind(kind);
  if (trace_.enabled())
    trace_.begin(frame_, "change")
        .num("id", inst.id_)
        .str("from", inst.kind_name())
        .str("to", kinds_.info(to).name)
        .end();
  inst.on_destroy();
  if (!inst.alive_) return nullptr;
  auto owned = make(to);
  Instance* in = owned.get();
  in->id_ = inst.id_;
  in->x = inst.x;
  in->y = inst.y;
  in->xprevious = inst.xprevious;
  in->yprevious = inst.yprevious;
  in->xstart = inst.xstart;
  in->ystart = inst.ystart;
  in->hspeed = inst.hspeed;
  in->vspeed = inst.vspeed;
  in->gravity = inst.gravity;
  in->gravity_direction = inst.gravity_direction;
  in->persistent = inst.persistent;
  in->outside_ = inst.outside_;
  for (int i = 0; i < kTimers; ++i) in->timer_[i] = inst.timer_[i];
  inst.alive_ = false;
  ++kind_changes_;
  for (auto& slot : order_)
    if (slot.get() == &inst) {
      // The old object may still be running the handler that asked for the change.
      graveyard_.push_back(std::move(slot));
      slot = std::move(owned);
      break;
    }
  by_id_[in->id_] = in;
  in->carry_over(inst);
  in->on_create();
  return in;
}

void Runtime::deactivate_all_except(const Instance& keep) {
  freeze_pending_ = true;
  thaw_pending_ = false;
  freeze_keep_ = keep.id_;
}

void Runtime::activate_all() {
  thaw_pending_ = true;
  freeze_pending_ = false;
}

void Runtime::apply_freeze() {
  if (thaw_pending_) {
    thaw_pending_ = false;
    frozen_ = false;
    for (auto& in : order_) in->active = true;
  }
  if (freeze_pending_) {
    freeze_pending_ = false;
    frozen_ = true;
    for (auto& in : order_) in->active = in->id_ == freeze_keep_;
  }
}

Instance* Runtime::find(InstanceId id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

int Runtime::count(std::string_view kind) const {
  KindId k = kinds_.find(kind);
  if (k == kNoKind) return 0;
  int n = 0;
  for (const auto& in : order_)
    if (in && in->alive_ && kinds_.is_a(in->kind_, k)) ++n;
  return n;
}

Instance* Runtime::first(std::string_view kind) const {
  KindId k = kinds_.find(kind);
  if (k == kNoKind) return nullptr;
  for (const auto& in : order_)
    if (in && in->alive_ && kinds_.is_a(in->kind_, k)) return in.get();
  return nullptr;
}

int Runtime::instance_count() const {
  int n = 0;
  for (const auto& in : order_)
    if (in && in->alive_) ++n;
  return n;
}

std::vector<Instance*> Runtime::all_instances() const {
  std::vector<Instance*> out;
  for (const auto& in : order_)
    if (in && in->alive_) out.push_back(in.get());
  return out;
}

void Runtime::compact() {
  if (!dirty_) return;
  std::erase_if(order_, [](const std::unique_ptr<Instance>& in) { return !in->alive_; });
  dirty_ = false;
}

template <class F>
void Runtime::for_active(F&& f, uint8_t handler) {
  size_t n = order_.size();  // instances created during the phase wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Instance* in = order_[i].get();
    if (in->alive_ && (handler == 0 || kinds_.has(in->kind_, Handler(handler))) && runs(*in))
      f(*in);
  }
  compact();
}

// --- Shapes -------------------------------------------------------------------------------

Shape Runtime::shape_of(const Instance& inst, double dx, double dy) const {
  PictureId m = inst.mask_index != kNoPicture ? inst.mask_index : inst.sprite_index;
  const Picture* p = pictures_.get(m);
  if (!p) return {};
  return make_shape(*p, inst.x + dx, inst.y + dy, inst.image_xscale, inst.image_yscale,
                    inst.image_angle);
}

bool Runtime::overlaps(const Instance& a, const Instance& b) const {
  return shapes_overlap(shape_of(a), shape_of(b));
}

bool Runtime::free_at(const Instance& self, double dx, double dy, KindId kind) const {
  Shape s = shape_of(self, dx, dy);
  for (const auto& in : order_) {
    if (!in || !in->alive_ || in.get() == &self || !kinds_.is_a(in->kind_, kind)) continue;
    if (shapes_overlap(s, shape_of(*in))) return false;
  }
  return true;
}

Box Runtime::bounds_of(const Instance& inst) const {
  const Picture* p = pictures_.get(inst.sprite_index);
  if (!p) return {inst.x, inst.y, inst.x, inst.y};
  // The whole picture, for "wholly outside the room".
  const PixelBox box{0, 0, p->width(), p->height(), p->xorigin, p->yorigin};
  if (box.right == 0) return {inst.x, inst.y, inst.x, inst.y};
  return make_shape(box, inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle)
      .bounds;
}

// --- Rooms --------------------------------------------------------------------------------

void Runtime::add_room(RoomDef room) {
  rooms_.push_back(std::move(room));
  room_def_ = room_by_index(room_);
}

const RoomDef* Runtime::room_by_index(int index) const {
  for (const auto& r : rooms_)
    if (r.index == index) return &r;
  return nullptr;
}

RoomDef* Runtime::room_by_index(int index) {
  for (auto& r : rooms_)
    if (r.index == index) return &r;
  return nullptr;
}

const RoomDef* Runtime::room_by_name(std::string_view name) const {
  for (const auto& r : rooms_)
    if (r.name == name) return &r;
  return nullptr;
}

int Runtime::room_after(int index) const {
  for (size_t i = 0; i + 1 < order_rooms_.size(); ++i)
    if (order_rooms_[i] == index) return order_rooms_[i + 1];
  return -1;
}

void Runtime::room_goto(int index) {
  if (room_by_index(index)) pending_room_ = index;
}

void Runtime::room_goto(std::string_view name) {
  if (const RoomDef* r = room_by_name(name)) pending_room_ = r->index;
}

void Runtime::room_goto_next() {
  int next = room_after(room_);
  if (next >= 0) pending_room_ = next;
}

void Runtime::room_restart() {
  pending_room_ = room_;
}

void Runtime::start(int room_index) {
  kinds_.resolve();
  target_ancestors_.clear();
  enter_room(room_index);
}

void Runtime::leave_room() {
  for_active([](Instance& in) { in.on_room_end(); });
  std::vector<std::unique_ptr<Instance>> kept;
  for (auto& in : order_) {
    if (in->alive_ && in->persistent) {
      kept.push_back(std::move(in));
    } else {
      by_id_.erase(in->id_);
    }
  }
  order_ = std::move(kept);
}

void Runtime::enter_room(int index) {
  RoomDef* r = room_by_index(index);
  if (!r) return;
  ++rooms_entered_;
  room_ = index;
  room_def_ = r;
  room_speed_ = r->speed;
  // Another program may have changed the saves while the last room ran.
  saves_.forget_memory();
  view_ = r->views_enabled ? r->view : View{0, 0, double(r->width), double(r->height)};
  if (trace_.enabled())
    trace_.begin(frame_, "room").str("name", r->name).num("index", r->index).end();
  for (const Placement& p : r->layout) {
    auto owned = make(kinds_.require(p.kind));
    Instance* in = owned.get();
    in->id_ = next_id_++;
    in->x = in->xprevious = in->xstart = p.x;
    in->y = in->yprevious = in->ystart = p.y;
    in->image_xscale = p.xscale;
    in->image_yscale = p.yscale;
    order_.push_back(std::move(owned));
    by_id_[in->id_] = in;
    trace_create(*in);
    in->on_create();
    if (in->alive_) in->outside_ = wholly_outside(*this, *in, room_size(room_def_));
  }
  trace_view();
  if (!game_started_) {
    game_started_ = true;
    for_active([](Instance& in) { in.on_game_start(); });
  }
  if (r->start_code) r->start_code(*this);
  for_active([](Instance& in) { in.on_room_start(); });
  // The backdrop is the room's first draw, and the biggest picture: a window makes its texture
  // now, between frames, rather than in the room's first frame.
  if (!r->backdrop.empty())
    if (const Picture* backdrop = pictures_.get(pictures_->find(r->backdrop)))
      canvas_.backend().prepare(*backdrop, 0);
  if (frame_hook_) frame_hook_();
}

// --- The frame ----------------------------------------------------------------------------

bool Runtime::held() const {
  return frozen_ || std::any_of(order_.begin(), order_.end(), [](const auto& in) {
           return in->alive_ && in->active && in->modal;
         });
}

void Runtime::run_timers() {
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Instance* in = order_[i].get();
    // Most instances have no timer armed (a due one is never left over from a phase).
    const int* tm = in->timer_;
    if ((tm[0] | tm[1] | tm[2] | tm[3] | tm[4]) == 0) continue;
    if (!in->alive_ || !runs(*in)) continue;
    // Count every timer down first, then fire in ascending order, so a handler that arms
    // another timer for n frames gets exactly n frames. Expired timers wait at kTimerDue, so
    // an earlier handler that stops one (sets 0) or re-arms it keeps it from running.
    for (int t = 0; t < kTimers; ++t)
      if (in->timer_[t] > 0 && --in->timer_[t] == 0) in->timer_[t] = kTimerDue;
    for (int t = 0; t < kTimers; ++t) {
      if (!in->alive_ || !runs(*in)) break;
      if (in->timer_[t] != kTimerDue) continue;
      in->timer_[t] = 0;
      in->on_timer(t);
    }
  }
  compact();
}

void Runtime::run_input_events() {
  for (Key k : input_.pressed_keys()) for_active([k](Instance& in) { in.on_key_pressed(k); });
  for (const Input::Tap& tap : input_.taps()) {
    // The pointer is in screen units; instances live in the room, seen through the view.
    const Vec2 at = screen_to_room(tap.x, tap.y);
    const double wx = at.x, wy = at.y;
    for_active([&](Instance& in) {
      if (tap.pressed)
        in.on_global_pointer_pressed(wx, wy);
      else
        in.on_global_pointer_released(wx, wy);
    });
    for_active([&](Instance& in) {
      Shape s = shape_of(in);
      if (s.empty) return;
      bool over =
          wx >= s.bounds.left && wx < s.bounds.right && wy >= s.bounds.top && wy < s.bounds.bottom;
      if (!over) return;
      if (tap.pressed) {
        in.pointer_over_ = true;
        in.on_tap_pressed();
      } else {
        in.pointer_over_ = false;
        in.on_tap_released();
      }
    });
  }
  // Pointer leaves: a held finger slid off an instance it was pressed on.
  const auto& fingers = input_.fingers();
  for_active([&](Instance& in) {
    if (!in.pointer_over_) return;
    bool still = false;
    Shape s = shape_of(in);
    for (const auto& [id, f] : fingers) {
      const Vec2 at = screen_to_room(f.x, f.y);
      if (at.x >= s.bounds.left && at.x < s.bounds.right && at.y >= s.bounds.top &&
          at.y < s.bounds.bottom)
        still = true;
    }
    if (!still) {
      in.pointer_over_ = false;
      in.on_pointer_leave();
    }
  });
  for (int w : input_.wheel()) for_active([w](Instance& in) { in.on_wheel(w); });
}

void Runtime::run_motion() {
  // Nearly everything falls straight down: its turn is worked out once a phase.
  double turned = std::nan(""), cos_turn = 1, sin_turn = 0;
  for_active([&](Instance& in) {
    if (in.gravity != 0) {
      if (!(in.gravity_direction == turned)) {
        turned = in.gravity_direction;
        cos_turn = fmath::cos(turned * kDegToRad);
        sin_turn = fmath::sin(turned * kDegToRad);
      }
      in.hspeed += in.gravity * cos_turn;
      in.vspeed -= in.gravity * sin_turn;
    }
    if (in.friction != 0) {
      double s = in.speed();
      if (s > 0) {
        double ns = std::max(0.0, s - in.friction);
        in.hspeed *= ns / s;
        in.vspeed *= ns / s;
      }
    }
    in.x += in.hspeed;
    in.y += in.vspeed;
  });
}

void Runtime::run_outside() {
  const RoomSize room = room_size(room_def_);
  for_active([&](Instance& in) {
    if (in.sprite_index == kNoPicture) return;
    bool out = wholly_outside(*this, in, room);
    bool was = in.outside_;
    in.outside_ = out;
    if (out && !was) in.on_outside_room();
  });
}

const std::vector<size_t>& Runtime::collision_candidates(KindId target, size_t n) {
  const size_t kinds = size_t(kinds_.size());
  if (target_ancestors_.size() != kinds) {
    std::vector<uint8_t> is_target(kinds, 0);
    for (size_t k = 0; k < kinds; ++k)
      for (KindId t : kinds_.info(KindId(k)).collides) is_target[size_t(t)] = 1;
    target_ancestors_.assign(kinds, {});
    for (size_t k = 0; k < kinds; ++k)
      for (size_t t = 0; t < kinds; ++t)
        if (is_target[t] && kinds_.is_a(KindId(k), KindId(t)))
          target_ancestors_[k].push_back(KindId(t));
    candidates_.resize(kinds);
    candidates_made_ = 0;
  }
  // Every target's list in one look at the slots.
  if (candidates_made_ != candidates_pass_) {
    candidates_made_ = candidates_pass_;
    for (auto& list : candidates_) list.clear();
    for (size_t j = 0; j < n; ++j)
      for (KindId t : target_ancestors_[size_t(order_[j]->kind_)])
        candidates_[size_t(t)].push_back(j);
  }
  return candidates_[size_t(target)];
}

const Shape& Runtime::pass_shape(size_t slot) {
  const Instance& in = *order_[slot];
  PassShape& c = pass_shapes_[slot];
  const PictureId m = in.mask_index != kNoPicture ? in.mask_index : in.sprite_index;
  if (c.pass != candidates_pass_ || c.inst != &in || c.picture != m || c.x != in.x || c.y != in.y ||
      c.xscale != in.image_xscale || c.yscale != in.image_yscale || c.angle != in.image_angle) {
    c = {&in,
         m,
         in.x,
         in.y,
         in.image_xscale,
         in.image_yscale,
         in.image_angle,
         candidates_pass_,
         shape_of(in)};
  }
  return c.shape;
}

void Runtime::run_collisions() {
  size_t n = order_.size();
  // Each target's instances are listed once a pass, so an instance looks only at those of its
  // targets; a kind change puts a new object in a slot, so the lists are made again after one.
  ++candidates_pass_;
  if (pass_shapes_.size() < n) pass_shapes_.resize(n);
  uint64_t changes = kind_changes_;
  for (size_t i = 0; i < n; ++i) {
    Instance* a = order_[i].get();
    if (!a->alive_ || !runs(*a)) continue;
    const auto& targets = kinds_.info(a->kind_).collides;
    if (targets.empty()) continue;
    for (KindId t : targets) {
      const std::vector<size_t>* list = &collision_candidates(t, n);
      size_t next = 0;  // the first slot not looked at yet
      for (size_t k = 0; k < list->size() && a->alive_ && runs(*a); ++k) {
        if (kind_changes_ != changes) {
          // Made again, the list goes on after the last slot looked at.
          changes = kind_changes_;
          ++candidates_pass_;
          list = &collision_candidates(t, n);
          k = size_t(std::lower_bound(list->begin(), list->end(), next) - list->begin());
          if (k >= list->size()) break;
        }
        next = (*list)[k] + 1;
        Instance* b = order_[(*list)[k]].get();
        if (b == a || !b->alive_ || !runs(*b) || !kinds_.is_a(b->kind_, t)) continue;
        if (shapes_overlap(pass_shape(i), pass_shape((*list)[k]))) a->on_collision(*b, t);
      }
      // A kind change replaces the object; the new one waits for the next frame.
      if (order_[i].get() != a) break;
    }
  }
  compact();
}

void Runtime::run_animation() {
  for_active([](Instance& in) {
    const Picture* p = in.rt().picture_of(in.sprite_index);
    int n = p ? p->frame_count() : 0;
    if (n == 0) return;
    in.image_index += in.image_speed;
    if (in.image_index >= n) {
      in.image_index -= n * std::floor(in.image_index / n);
      in.on_animation_end();
    } else if (in.image_index < 0) {
      in.image_index += n * std::ceil(-in.image_index / n);
      in.on_animation_end();
    }
  });
}

void Runtime::trace_positions() {
  for (const std::string& k : watched_) {
    KindId kid = kinds_.find(k);
    if (kid == kNoKind) continue;
    each(kid, [&](Instance& in) {
      trace_.begin(frame_, "pos")
          .str("kind", in.kind_name())
          .num("id", in.id_)
          .num("x", in.x)
          .num("y", in.y)
          .end();
    });
  }
}

void Runtime::trace_view() {
  if (!trace_.enabled()) return;
  const View& v = view_;
  const View& t = traced_view_;
  if (view_traced_ && v.x == t.x && v.y == t.y && v.w == t.w && v.h == t.h && v.angle == t.angle)
    return;
  view_traced_ = true;
  traced_view_ = v;
  trace_.begin(frame_, "view")
      .num("x", v.x)
      .num("y", v.y)
      .num("w", v.w)
      .num("h", v.h)
      .num("angle", v.angle)
      .end();
}

void Runtime::step(const std::vector<InputEvent>& events) {
  ++frame_;
  const double now = clock_();
  if (held()) clock_held_ += now - clock_now_;
  clock_now_ = now;
  // Notices for frozen instances wait until they wake.
  if (!frozen_) {
    std::vector<Notice> notices;
    notices.swap(notices_);
    for (const Notice& n : notices) for_active([&](Instance& in) { in.on_notice(n); });
  }
  modal_open_ = std::any_of(order_.begin(), order_.end(),
                            [](const auto& in) { return in->alive_ && in->active && in->modal; });

  input_.begin_frame();
  for (const InputEvent& e : events) input_.apply(e);
  for (const QueuedInput& q : queued_input_)
    if (q.frame == frame_) input_.apply(q.event);
  std::erase_if(queued_input_, [this](const QueuedInput& q) { return q.frame <= frame_; });
  input_.update_virtual_keys();

  for (auto& in : order_) {
    in->xprevious = in->x;
    in->yprevious = in->y;
  }
  for_active([](Instance& in) { in.on_begin_step(); }, kOnBeginStep);
  run_timers();
  run_input_events();
  for_active([](Instance& in) { in.on_step(); }, kOnStep);
  run_motion();
  run_outside();
  run_collisions();
  for_active([](Instance& in) { in.on_end_step(); }, kOnEndStep);
  run_animation();
  if (!frozen_ && !modal_open_) particles_.update();
  modal_open_ = false;
  if (trace_.enabled() && !watched_.empty()) trace_positions();
  trace_view();
  if (frame_hook_) frame_hook_();
}

double Runtime::pan_at(double x) const {
  constexpr double kWidth = 0.5;
  const double half = view_.w / 2;
  if (!(half > 0)) return 0;
  return kWidth * std::clamp((x - view_.x - half) / half, -1.0, 1.0);
}

void Runtime::draw_backdrop(PictureId backdrop) {
  canvas_.picture(backdrop, 0, 0, 0);
  const Picture* p = pictures_.get(backdrop);
  // A turned or shaken view sees past the room's edges: mirror the picture into the ring
  // around it, so its edges meet themselves and no empty band shows.
  if (!p || (view_.angle == 0 && view_.x >= 0 && view_.y >= 0 && view_.x + view_.w <= p->width() &&
             view_.y + view_.h <= p->height()))
    return;
  const double w = p->width(), h = p->height();
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      if (i == 0 && j == 0) continue;
      // A mirrored copy hangs from the corner it is drawn at: the one to the left of the room
      // from (0, 0), the one to the right from (2w, 0).
      canvas_.picture(backdrop, 0, i > 0 ? 2 * w : 0, j > 0 ? 2 * h : 0, i == 0 ? 1 : -1,
                      j == 0 ? 1 : -1);
    }
}

void Runtime::draw() {
  CanvasBackend& be = canvas_.backend();
  canvas_.reset_state();
  canvas_.reset_counters();
  be.begin_frame(room_def().background);
  be.begin_world(view_);
  if (!room_def().backdrop.empty()) {
    PictureId bd = pictures_->find(room_def().backdrop);
    if (bd != kNoPicture) draw_backdrop(bd);
  }
  // Kept between frames so the draw pass allocates nothing once the room has settled.
  std::vector<DrawItem>& items = draw_items_;
  items.resize(order_.size());
  size_t listed = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    Instance* in = order_[i].get();
    if (in->alive_ && in->active && in->visible) items[listed++] = {in->depth, i, in, -1};
  }
  items.resize(listed);
  particles_.each_system([&](ParticleSystemId s, int depth) {
    items.push_back({depth, order_.size() + size_t(s), nullptr, s});
  });
  // Larger depth is further back; equal depths keep instance order. A room uses a handful of
  // depths, so the items are dealt into one run per depth, each in the order listed.
  // Each item's run is found once; neighbours mostly share a depth.
  std::vector<int>& depths = draw_depths_;
  std::vector<uint8_t>& run_of = draw_runs_;
  depths.clear();
  run_of.resize(items.size());
  size_t run = 0;
  for (size_t i = 0; i < items.size() && depths.size() <= kMaxDrawRuns; ++i) {
    const int d = items[i].depth;
    if (depths.empty() || depths[run] != d) {
      run = size_t(std::find(depths.begin(), depths.end(), d) - depths.begin());
      if (run == depths.size()) depths.push_back(d);
    }
    run_of[i] = uint8_t(run);
  }
  if (depths.size() > kMaxDrawRuns) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  } else {
    // Where each run starts once the runs are laid out from the largest depth down.
    size_t count[kMaxDrawRuns] = {}, start[kMaxDrawRuns] = {};
    for (uint8_t r : run_of) ++count[r];
    for (size_t r = 0; r < depths.size(); ++r)
      for (size_t q = 0; q < depths.size(); ++q)
        if (depths[q] > depths[r]) start[r] += count[q];
    draw_sorted_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) draw_sorted_[start[run_of[i]]++] = items[i];
    items.swap(draw_sorted_);
  }
  for (const DrawItem& it : items) {
    if (it.inst) {
      if (it.inst->alive_ && it.inst->active) it.inst->on_draw();
    } else {
      particles_.draw(it.system, canvas_, *pictures_);
    }
  }
  be.begin_gui();
  for (const DrawItem& it : items)
    if (it.inst && it.inst->alive_ && it.inst->active && kinds_.has(it.inst->kind_, kOnDrawGui))
      it.inst->on_draw_gui();
  be.end_frame();
  compact();
}

void Runtime::finish_frame() {
  graveyard_.clear();
  apply_freeze();
  if (pending_room_ >= 0 && !frozen_) {
    int to = pending_room_;
    pending_room_ = -1;
    leave_room();
    enter_room(to);
  }
}

}  // namespace pel
