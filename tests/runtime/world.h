// A small test world: a runtime with a few square pictures, a temporary save folder, and kinds
// that log every handler they run as "Kind.handler" and run a hook the test hung on it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace pel::test {

using Log = std::vector<std::string>;
// `other` is the partner in a collision, null for every other handler.
using Hook = std::function<void(Instance& self, Instance* other)>;

// Needed by the friendship and by note(), which reaches into the world and is therefore defined
// below it.
class World;

// Each handler goes through note(), which writes the log entry and then runs the hook. The
// behaviour of a kind in a test comes from its hooks; drawing itself is the only thing built in.
class Logged : public Instance {
 public:
  void on_create() override { note("create"); }
  void on_destroy() override { note("destroy"); }
  void on_begin_step() override { note("begin_step"); }
  void on_timer(int index) override { note("timer" + std::to_string(index)); }
  void on_step() override { note("step"); }
  void on_end_step() override { note("end_step"); }
  void on_draw() override {
    note("draw");
    // The hook run by note() may have destroyed this instance.
    if (alive()) draw_self();
  }
  void on_draw_gui() override { note("draw_gui"); }
  void on_collision(Instance& other, KindId with) override {
    // The detail gives the other's own kind, then the kind passed by the runtime, as in
    // "A.collision(B/C)".
    note("collision", &other, other.kind_name() + "/" + rt().kinds().info(with).name);
  }
  void on_outside_room() override { note("outside"); }
  void on_animation_end() override { note("animation_end"); }
  void on_room_start() override { note("room_start"); }
  void on_room_end() override { note("room_end"); }
  void on_game_start() override { note("game_start"); }
  void on_key_pressed(Key key) override { note("key", nullptr, std::to_string(int(key))); }
  void on_tap_pressed() override { note("tap_pressed"); }
  void on_tap_released() override { note("tap_released"); }
  void on_pointer_leave() override { note("pointer_leave"); }
  void on_global_pointer_pressed(double, double) override { note("global_pressed"); }
  void on_global_pointer_released(double, double) override { note("global_released"); }
  void on_notice(const Notice& n) override { note("notice", nullptr, std::string(n.text("type"))); }

 private:
  inline void note(const std::string& handler, Instance* other = nullptr,
                   const std::string& detail = "");
};

// It is also the context of its runtime, which is how a logging instance finds its way back to the
// log and the hooks.
class World : public GameContext {
 public:
  explicit World(CanvasBackend* canvas = nullptr) {
    square = add_picture("square", 10, 10, 0, 0, 1);
    centred = add_picture("centred", 10, 10, 5, 5, 1);
    strip3 = add_picture("strip3", 10, 10, 0, 0, 3);
    char dir[] = "/tmp/pel-rt-test-XXXXXX";
    // If no fresh folder can be made, a fixed one is used instead.
    save_dir_ = mkdtemp(dir) ? dir : "/tmp/pel-rt-test";
    RuntimeConfig config;
    config.pictures = &pictures_;
    config.canvas = canvas;
    config.save_dir = save_dir_;
    rt_ = std::make_unique<Runtime>(config);
    // Must be set before any instance is created, as note() uses the context without checking it.
    rt_->set_context(this);
  }
  ~World() override {
    // The runtime goes first, while its save folder and pictures still exist. The error code form
    // of remove_all keeps a failed removal from throwing out of the destructor.
    rt_.reset();
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
  }

  Runtime& rt() { return *rt_; }

  // A logging kind whose instances start with the named picture ("" for none).
  void add_kind(const std::string& name, const std::string& parent = {},
                std::vector<std::string> collides = {}, const std::string& picture = "square") {
    // Looked up once here; the factory keeps only the id and gives it to each instance it makes.
    PictureId pic = picture.empty() ? kNoPicture : pictures_.require(picture);
    rt_->kinds().add(
        name, parent,
        [pic] {
          auto in = std::make_unique<Logged>();
          in->sprite_index = pic;
          return in;
        },
        std::move(collides));
  }
  // The key is the log entry without its detail, such as "A.timer0" or "A.collision". A second
  // hook on the same key replaces the first.
  void on(const std::string& kind_handler, Hook hook) { hooks_[kind_handler] = std::move(hook); }

  // One room (index 0) of the given size, entered at once.
  void start(std::vector<Placement> layout, std::function<void(Runtime&)> code = {},
             int width = kScreenW, int height = kScreenH) {
    // Create, game start and room start handlers run inside this call, so kinds and the hooks for
    // those handlers must be added first.
    RoomDef room;
    room.name = "main";
    room.index = 0;
    room.width = width;
    room.height = height;
    room.layout = std::move(layout);
    room.start_code = std::move(code);
    rt_->add_room(std::move(room));
    rt_->set_room_order({0});
    rt_->start(0);
  }

  // One whole frame in the order the runtime expects; a room change asked for in the step takes
  // effect in finish_frame.
  void frame(const std::vector<InputEvent>& events = {}) {
    rt_->step(events);
    rt_->draw();
    rt_->finish_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // An instance of the kind must exist; to test that none does, use rt().count().
  Instance& first(std::string_view kind) { return *rt_->first(kind); }

  // Entries whose handler (the part after the kind) is one of these, in order.
  Log only(std::initializer_list<std::string_view> handlers) const {
    Log out;
    for (const std::string& e : log) {
      size_t dot = e.find('.');
      // "A.collision(B/C)" is cut to "collision". An entry without a dot stays whole, because npos
      // + 1 wraps round to 0.
      std::string_view h = std::string_view(e).substr(dot + 1);
      h = h.substr(0, h.find('('));
      for (std::string_view want : handlers)
        if (h == want) out.push_back(e);
    }
    return out;
  }
  // Entries of one kind, in order.
  Log of(std::string_view kind) const {
    // The dot must follow the name directly, so asking for "A" does not bring in the entries of a
    // kind called "AB".
    Log out;
    for (const std::string& e : log)
      if (e.size() > kind.size() && e.compare(0, kind.size(), kind) == 0 && e[kind.size()] == '.')
        out.push_back(e);
    return out;
  }

  PictureId square = kNoPicture, centred = kNoPicture, strip3 = kNoPicture;
  Log log;
  int global = 0;  // a game global handlers and start code both write

 private:
  friend class Logged;
  PictureId add_picture(const char* name, int w, int h, float xo, float yo, int frames) {
    Picture p;
    p.name = name;
    for (int i = 0; i < frames; ++i) p.frames.emplace_back(w, h);
    p.xorigin = xo;
    p.yorigin = yo;
    p.mask_full();
    return pictures_.add(std::move(p));
  }

  // Declared before the runtime, which holds a pointer to it and so must be destroyed first.
  PictureBank pictures_;
  std::string save_dir_;
  std::map<std::string, Hook> hooks_;
  std::unique_ptr<Runtime> rt_;
};

// The entry is logged before the hook runs, so whatever the hook sets off appears after it. The
// cast relies on the context being a World.
void Logged::note(const std::string& handler, Instance* other, const std::string& detail) {
  World& w = static_cast<World&>(*rt().context());
  w.log.push_back(kind_name() + "." + handler + (detail.empty() ? "" : "(" + detail + ")"));
  auto it = w.hooks_.find(kind_name() + "." + handler);
  if (it == w.hooks_.end()) return;
  Hook hook = it->second;  // the hook may replace itself
  hook(*this, other);
}

inline InputEvent key_down(Key k) {
  return {InputEvent::Type::kKeyDown, k};
}
inline InputEvent key_up(Key k) {
  return {InputEvent::Type::kKeyUp, k};
}
// The unused key is spelled out because the fields are filled in by position.
inline InputEvent finger_down(int finger, double x, double y) {
  return {InputEvent::Type::kFingerDown, Key::kNone, finger, x, y};
}
inline InputEvent finger_up(int finger, double x = 0, double y = 0) {
  return {InputEvent::Type::kFingerUp, Key::kNone, finger, x, y};
}
inline InputEvent finger_move(int finger, double x, double y) {
  return {InputEvent::Type::kFingerMove, Key::kNone, finger, x, y};
}

}  // namespace pel::test
