// Keyboard, pointer and touch state, kept from the event stream (so injected events from an
// input script count the same as real ones), plus virtual keys over screen rectangles.
#pragma once

#include <map>
#include <vector>

#include "runtime/input_event.h"
#include "runtime/types.h"

namespace pel {

class Input {
 public:
  // Starts a frame: forgets what was pressed or released in the last one.
  void begin_frame();
  void apply(const InputEvent& e);
  // Recomputes the virtual keys from the fingers; call after the frame's events.
  void update_virtual_keys();

  // Held, physically or through a virtual key.
  bool held(Key k) const;
  bool pressed(Key k) const;
  bool released(Key k) const;
  // Went down this frame through a key event (the keyboard, a pad or a script line), not
  // through a finger on a virtual key.
  bool pressed_by_key(Key k) const { return by_key_[idx(k)]; }
  // Keys pressed this frame, in the order they went down.
  const std::vector<Key>& pressed_keys() const { return pressed_order_; }

  // A screen rectangle (logical units) that holds a key down while a finger rests on it.
  // Adding the same rectangle and key again changes nothing.
  void add_virtual_key(Box rect, Key key);
  void clear_virtual_keys() { virtual_keys_.clear(); }
  // A button over the virtual keys: a finger that goes down inside it holds no virtual key
  // until it lifts. Adding the same rectangle again changes nothing.
  void add_dead_zone(Box rect);
  int virtual_key_count() const { return int(virtual_keys_.size()); }

  struct Finger {
    double x = 0, y = 0;
    bool on_button = false;  // went down in a dead zone
  };
  const std::map<int, Finger>& fingers() const { return fingers_; }
  struct Tap {
    bool pressed;  // false: released
    double x, y;
  };
  // Finger presses and releases this frame, in order.
  const std::vector<Tap>& taps() const { return taps_; }
  const std::vector<int>& wheel() const { return wheel_; }
  // Where the pointer last was (the mouse, or the last finger down or moved), screen units.
  Vec2 pointer() const { return pointer_; }
  // Secondary button presses this frame, in screen units.
  const std::vector<Vec2>& secondary_presses() const { return secondary_; }
  bool quit_requested() const { return quit_; }
  // The window stopped receiving input among this frame's events.
  bool focus_lost() const { return focus_lost_; }

  // Forgets every held key and finger and this frame's presses, releases, taps and wheel
  // steps, as if nothing were touched; the virtual key rectangles stay.
  void discard_all();

 private:
  struct VirtualKey {
    Box rect;
    Key key;
  };
  static int idx(Key k) { return int(k); }

  bool physical_[int(Key::kCount)] = {};
  bool virtual_[int(Key::kCount)] = {};
  bool was_held_[int(Key::kCount)] = {};
  bool pressed_[int(Key::kCount)] = {};
  bool released_[int(Key::kCount)] = {};
  bool by_key_[int(Key::kCount)] = {};
  std::vector<Key> pressed_order_;
  std::map<int, Finger> fingers_;
  std::vector<Tap> taps_;
  std::vector<int> wheel_;
  Vec2 pointer_{kScreenW / 2.0, kScreenH / 2.0};
  std::vector<Vec2> secondary_;
  std::vector<VirtualKey> virtual_keys_;
  std::vector<Box> dead_zones_;
  bool quit_ = false;
  bool focus_lost_ = false;
};

}  // namespace pel
