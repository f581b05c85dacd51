// Instances: the live objects of a room. Every object kind is a class derived from Instance
// that overrides the handlers it needs; the runtime calls them in its fixed frame order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/input_event.h"
#include "runtime/picture.h"
#include "runtime/types.h"

namespace pel {

class Runtime;

using InstanceId = int;  // never reused within a run, so a stale id resolves to nothing
constexpr InstanceId kNoInstance = 0;
using KindId = int;
constexpr KindId kNoKind = -1;

constexpr int kTimers = 5;

// A notice from a service: a small key-value record, delivered between frames on the game
// thread.
struct Notice {
  std::vector<std::pair<std::string, std::string>> fields;

  // The value under `key`; empty when there is none.
  std::string_view text(std::string_view key) const;
  // The value under `key` as a whole number; `fallback` when absent or not a whole number.
  long number(std::string_view key, long fallback = 0) const;
};

class Instance {
 public:
  virtual ~Instance() = default;
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  InstanceId id() const { return id_; }
  KindId kind() const { return kind_; }
  const std::string& kind_name() const;
  // True for this kind and every kind derived from it.
  bool is(KindId kind) const;
  bool is(std::string_view kind) const;
  bool alive() const { return alive_; }
  Runtime& rt() const { return *rt_; }

  // Built-in state, plain data as handlers expect it.
  double x = 0, y = 0;
  double xprevious = 0, yprevious = 0;
  double xstart = 0, ystart = 0;
  double hspeed = 0, vspeed = 0;
  double gravity = 0, gravity_direction = 270;
  double friction = 0;
  PictureId sprite_index = kNoPicture;
  PictureId mask_index = kNoPicture;  // collision shape picture; the sprite when unset
  double image_index = 0, image_speed = 1;
  double image_xscale = 1, image_yscale = 1, image_angle = 0, image_alpha = 1;
  Color image_blend = kWhite;
  int depth = 0;
  bool visible = true;
  bool persistent = false;
  bool active = true;  // an inactive (frozen) instance runs no handlers and is not drawn
  // While any modal instance lives, only modal instances run their frame handlers; the rest
  // of the room stands still but is still drawn (screens over the game).
  bool modal = false;

  // Speed and direction are a view of hspeed/vspeed (degrees counterclockwise, y down).
  double speed() const;
  double direction() const;
  void set_speed(double s);
  void set_direction(double d);
  void set_motion(double s, double d);

  // Timers: set to n >= 1 to run on_timer(i) n frames later; 0 stops without running.
  void set_timer(int i, int frames) { timer_[i] = frames > 0 ? frames : 0; }
  int timer(int i) const { return timer_[i] > 0 ? timer_[i] : 0; }

  // Draws the instance's own picture with its image settings.
  void draw_self();

  // Handlers; each does nothing unless the kind overrides it.
  virtual void on_create() {}
  // On the new object of a kind change, before its create handler: takes over the fields the
  // old kind shares with this one beyond the built-in state.
  virtual void carry_over(const Instance& /*from*/) {}
  virtual void on_destroy() {}
  virtual void on_begin_step() {}
  virtual void on_timer(int /*index*/) {}
  virtual void on_step() {}
  virtual void on_end_step() {}
  virtual void on_draw() { draw_self(); }
  virtual void on_draw_gui() {}
  // Runs for each overlapping instance of a kind this kind declared at registration;
  // `with` is the declared kind (the partner may be of a derived kind).
  virtual void on_collision(Instance& /*other*/, KindId /*with*/) {}
  virtual void on_outside_room() {}
  virtual void on_animation_end() {}
  virtual void on_room_start() {}
  virtual void on_room_end() {}
  virtual void on_game_start() {}
  virtual void on_key_pressed(Key /*key*/) {}
  virtual void on_tap_pressed() {}
  virtual void on_tap_released() {}
  virtual void on_pointer_leave() {}
  virtual void on_global_pointer_pressed(double /*x*/, double /*y*/) {}
  virtual void on_global_pointer_released(double /*x*/, double /*y*/) {}
  virtual void on_wheel(int /*delta*/) {}
  virtual void on_notice(const Notice& /*notice*/) {}

 private:
  friend class Runtime;
  Runtime* rt_ = nullptr;
  InstanceId id_ = kNoInstance;
  KindId kind_ = kNoKind;
  bool alive_ = true;
  bool outside_ = false;  // was wholly outside the room at the last check
  bool pointer_over_ = false;
  double last_direction_ = 0;  // kept while the speed is zero
  int timer_[kTimers] = {0, 0, 0, 0, 0};
};

}  // namespace pel
