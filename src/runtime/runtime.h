// The runtime: owns the rooms, the instances and every service handlers use, and runs the
// frame in its fixed order:
//   begin step; timers (ascending per instance); key and tap events; step; motion;
//   outside room; collisions; end step; animation; particles; draw by depth, then GUI.
// Room changes requested during a frame happen at its end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/canvas.h"
#include "runtime/collision.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/kinds.h"
#include "runtime/particles/particles.h"
#include "runtime/random.h"
#include "runtime/room.h"
#include "runtime/sounds.h"
#include "runtime/storage/save_folder.h"
#include "runtime/trace.h"

namespace pel {

// What the game hangs on the runtime so its kinds can reach their own state.
class GameContext {
 public:
  virtual ~GameContext() = default;
};

struct RuntimeConfig {
  const PictureBank* pictures = nullptr;
  // Instead of `pictures`: fetched on first use, so a runtime can start while they are made.
  std::function<const PictureBank&()> pictures_when_needed;
  const SoundBank* sounds = nullptr;
  CanvasBackend* canvas = nullptr;  // the null backend when unset
  std::string save_dir;             // the default save folder when empty
  uint64_t seed = 1;
};

class Runtime {
 public:
  explicit Runtime(const RuntimeConfig& config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Kinds and instances -------------------------------------------------------------
  Kinds& kinds() { return kinds_; }
  const Kinds& kinds() const { return kinds_; }
  KindId kind(std::string_view name) const { return kinds_.require(name); }

  // Creates an instance and runs its create handler before returning.
  Instance* create(std::string_view kind, double x, double y);
  Instance* create(KindId kind, double x, double y);
  template <class T>
  T* create_as(std::string_view kind, double x, double y) {
    return dynamic_cast<T*>(create(kind, x, y));
  }
  // A screen over a held game, outside the game's own count: its id comes from a range of its
  // own and neither its creation nor its removal is traced, so once it is gone the game's ids
  // and trace go on as if it had never stood.
  Instance* create_overlay(std::string_view kind, double x = 0, double y = 0);
  static bool is_overlay_id(InstanceId id) { return id >= kFirstOverlayId; }
  // Runs the destroy handler at once; the instance is skipped from then on.
  void destroy(Instance& inst);
  // Keeps the id, position, motion and timers (the new kind sets its own looks); runs the old
  // kind's destroy, then the new kind's create.
  Instance* change_kind(Instance& inst, std::string_view kind);
  // Null for a destroyed or unknown id.
  Instance* find(InstanceId id) const;

  // The freeze of a modal question. At the end of this frame every instance but `keep` is
  // deactivated: it keeps its state but runs no handlers and is not drawn, and with it the
  // particle systems hold still, service notices wait and a pending room change waits. Taking
  // effect at the frame's end lets the frame in which it was asked for finish for everyone.
  void deactivate_all_except(const Instance& keep);
  // Activates every instance again at the end of this frame, so the frame after it continues
  // exactly where the frozen ones stopped.
  void activate_all();
  bool frozen() const { return frozen_; }
  // Whether the coming frame is held: frozen, or under a modal screen. A held frame still
  // counts in frame(), but the game clock stands still through it.
  bool held() const;

  // Live instances of a kind (and its children), in instance order.
  template <class F>
  void each(KindId kind, F&& f) {
    size_t n = order_.size();
    for (size_t i = 0; i < n && i < order_.size(); ++i) {
      Instance* in = order_[i].get();
      if (in->alive_ && kinds_.is_a(in->kind_, kind)) f(*in);
    }
  }
  template <class F>
  void each(std::string_view kind, F&& f) {
    each(this->kind(kind), std::forward<F>(f));
  }
  int count(std::string_view kind) const;
  bool exists(std::string_view kind) const { return count(kind) > 0; }
  Instance* first(std::string_view kind) const;
  int instance_count() const;
  // Every live instance, in instance order.
  std::vector<Instance*> all_instances() const;
  // The same without making a list, for a look at the room that changes nothing.
  template <class F>
  void each_instance(F&& f) const {
    for (const auto& in : order_)
      if (in && in->alive_) f(static_cast<const Instance&>(*in));
  }

  // --- Shapes ---------------------------------------------------------------------------
  Shape shape_of(const Instance& inst, double dx = 0, double dy = 0) const;
  bool overlaps(const Instance& a, const Instance& b) const;
  // The instance's shape moved by (dx, dy) overlaps no live instance of the kind.
  bool free_at(const Instance& self, double dx, double dy, KindId kind) const;
  bool free_at(const Instance& self, double dx, double dy, std::string_view kind) const {
    return free_at(self, dx, dy, this->kind(kind));
  }
  Box bounds_of(const Instance& inst) const;

  // --- Rooms ----------------------------------------------------------------------------
  void add_room(RoomDef room);
  // The room order, by index.
  void set_room_order(std::vector<int> order) { order_rooms_ = std::move(order); }
  const std::vector<int>& room_order() const { return order_rooms_; }
  const RoomDef* room_by_index(int index) const;
  RoomDef* room_by_index(int index);
  const RoomDef* room_by_name(std::string_view name) const;
  int room() const { return room_; }
  const RoomDef& room_def() const { return *room_def_; }
  const std::string& room_name() const { return room_def().name; }
  // Index of the room after this one in the order; -1 after the last.
  int room_after(int index) const;
  int room_first() const { return order_rooms_.empty() ? -1 : order_rooms_.front(); }
  // Requests take effect at the end of the frame. Unknown rooms are ignored.
  void room_goto(int index);
  void room_goto(std::string_view name);
  void room_goto_next();
  void room_restart();
  bool room_change_pending() const { return pending_room_ >= 0; }
  // How many rooms were entered so far, a restart of the same room included.
  long rooms_entered() const { return rooms_entered_; }
  void set_room_speed(int fps) { room_speed_ = fps; }
  int room_speed() const { return room_speed_; }

  // Enters the first room (or the given one); call once before the first frame.
  void start(int room_index);

  // --- The frame ------------------------------------------------------------------------
  // Logic of one frame (phases 1 to 8 and animation), with this frame's input events.
  void step(const std::vector<InputEvent>& events);
  // The draw phase: world by depth, then GUI.
  void draw();
  // Applies a pending room change; the end of the frame.
  void finish_frame();
  long frame() const { return frame_; }
  bool game_end_requested() const { return end_requested_; }
  void game_end() { end_requested_ = true; }

  // --- Services -------------------------------------------------------------------------
  Random& random() { return random_; }
  // Milliseconds of play since start, read once a frame: the simulated clock (frames x
  // 1000/60) unless a real one is set, less the time the game was held, so play after a held
  // stretch reads the clock as if the stretch had never been.
  double clock_ms() const { return clock_now_ - clock_held_; }
  void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }
  void reseed_from_clock() { random_.set_seed(uint64_t(clock_ms())); }
  Canvas& canvas() { return canvas_; }
  const PictureBank& pictures() const { return *pictures_; }
  // Null for kNoPicture without waiting for pictures still in the making.
  const Picture* picture_of(PictureId id) const { return pictures_.get(id); }
  PictureId picture(std::string_view name) const { return pictures_->require(name); }
  ParticleWorld& particles() { return particles_; }
  Input& input() { return input_; }
  // An event the game makes itself (a key that presses a button as a finger would), applied
  // at the start of the frame `frames_ahead` from this one, after that frame's own events.
  void queue_input(const InputEvent& e, int frames_ahead = 1) {
    queued_input_.push_back({frame_ + frames_ahead, e});
  }
  Sounds& sounds() { return sounds_; }
  Mixer& mixer() { return mixer_; }
  Trace& trace() { return trace_; }
  SaveFolder& saves() { return saves_; }
  View& view() { return view_; }
  const View& view() const { return view_; }
  // A point of the screen (720x1280 units over the whole view) in room units.
  Vec2 screen_to_room(double x, double y) const {
    return {view_.x + x * view_.w / kScreenW, view_.y + y * view_.h / kScreenH};
  }
  // Where a sound made at room x sits between the speakers: gently off centre, by where x
  // shows across the view, at most halfway to either side.
  double pan_at(double x) const;
  GameContext* context() const { return context_; }
  void set_context(GameContext* context) { context_ = context; }
  void post_notice(Notice notice) { notices_.push_back(std::move(notice)); }

  // Runs at the end of every step and after a room is entered (the game traces its globals).
  void set_frame_hook(std::function<void()> hook) { frame_hook_ = std::move(hook); }

  // Kinds whose positions the trace reports every frame.
  void watch(std::string_view kind) { watched_.push_back(std::string(kind)); }

 private:
  void enter_room(int index);
  void leave_room();
  void compact();
  // Whether an instance runs its handlers now: active, and modal while a modal one lives.
  bool runs(const Instance& in) const { return in.active && (!modal_open_ || in.modal); }
  // Runs f for every instance that runs its handlers now; given a Handler, only for kinds
  // whose class overrides it.
  template <class F>
  void for_active(F&& f, uint8_t handler = 0);
  void run_timers();
  void run_input_events();
  void run_motion();
  void run_outside();
  void run_collisions();
  // The slots (below n) of instances of a target kind, listed once a collision pass.
  const std::vector<size_t>& collision_candidates(KindId target, size_t n);
  // The shape of the instance in a slot, kept through a collision pass while it stays put.
  const Shape& pass_shape(size_t slot);
  void run_animation();
  void trace_positions();
  // Traces view 0 when it differs from what was traced last.
  void trace_view();
  void apply_freeze();
  void draw_backdrop(PictureId backdrop);
  std::unique_ptr<Instance> make(KindId kind);
  Instance* create_with_id(KindId kind, double x, double y, InstanceId id);
  void trace_create(const Instance& in);

  PictureSource pictures_;
  NullCanvasBackend null_canvas_;
  Canvas canvas_;
  Kinds kinds_;
  Random random_;
  ParticleWorld particles_;
  Input input_;
  struct QueuedInput {
    long frame;
    InputEvent event;
  };
  std::vector<QueuedInput> queued_input_;
  Trace trace_;
  Mixer mixer_;
  Sounds sounds_;
  SaveFolder saves_;
  View view_;
  GameContext* context_ = nullptr;

  std::vector<std::unique_ptr<Instance>> order_;
  std::vector<std::unique_ptr<Instance>> graveyard_;  // replaced by a kind change mid-handler
  std::unordered_map<InstanceId, Instance*> by_id_;
  InstanceId next_id_ = 100001;
  static constexpr InstanceId kFirstOverlayId = 2000000001;
  InstanceId next_overlay_id_ = kFirstOverlayId;
  bool dirty_ = false;

  std::vector<RoomDef> rooms_;
  std::vector<int> order_rooms_;
  int room_ = -1;
  const RoomDef* room_def_ = nullptr;  // the room entered, asked for by many handlers a frame
  int pending_room_ = -1;
  long rooms_entered_ = 0;
  int room_speed_ = 60;
  bool game_started_ = false;
  bool end_requested_ = false;
  bool modal_open_ = false;  // during a step in which a modal instance lives
  bool frozen_ = false;
  InstanceId freeze_keep_ = kNoInstance;  // who stays active once the pending freeze applies
  bool freeze_pending_ = false;
  bool thaw_pending_ = false;
  bool view_traced_ = false;
  View traced_view_;
  long frame_ = 0;
  std::function<double()> clock_;
  double clock_now_ = 0;   // clock_ as read at the start of this frame
  double clock_held_ = 0;  // how much of clock_ passed in held frames
  std::vector<Notice> notices_;
  std::vector<std::string> watched_;
  std::function<void()> frame_hook_;
  struct DrawItem {
    int depth;
    size_t order;
    Instance* inst;
    ParticleSystemId system;
  };
  std::vector<DrawItem> draw_items_;
  std::vector<DrawItem> draw_sorted_;
  std::vector<int> draw_depths_;
  std::vector<uint8_t> draw_runs_;  // each item's place in draw_depths_
  // Instance slots by collision target kind, for one collision pass (see run_collisions).
  std::vector<std::vector<size_t>> candidates_;
  uint64_t candidates_pass_ = 0;
  uint64_t candidates_made_ = 0;  // the pass the lists were last made in
  // Per kind, the collision targets it counts as (itself or an ancestor), for kinds_.size()
  // kinds; made again when kinds are added.
  std::vector<std::vector<KindId>> target_ancestors_;
  struct PassShape {
    const Instance* inst = nullptr;
    PictureId picture = kNoPicture;
    double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
    uint64_t pass = 0;
    Shape shape;
  };
  std::vector<PassShape> pass_shapes_;
  uint64_t kind_changes_ = 0;
};

}  // namespace pel
