/*
 * Turns a frame's events into key, finger and tap state in three steps that must keep their order.
 * begin_frame saves which keys were held, apply records each event, and update_virtual_keys adds
 * the keys held by fingers and compares the result with the saved state. Presses and releases are
 * final only after that last step; until then pressed_order_ holds raw key-down events, repeats
 * included.
 */
#include "runtime/input.h"

#include <algorithm>

namespace pel {

void Input::begin_frame() {
  for (int i = 0; i < int(Key::kCount); ++i) {
    // virtual_ still holds the last frame's result here, so this must run before new events and
    // before the virtual keys are recomputed.
    was_held_[i] = physical_[i] || virtual_[i];
    pressed_[i] = released_[i] = by_key_[i] = false;
  }
  pressed_order_.clear();
  taps_.clear();
  wheel_.clear();
  secondary_.clear();
  focus_lost_ = false;
}

namespace {
// Left and top edges count, right and bottom do not: of two boxes spanning 0..100 and 100..200, x
// = 100 lies in the second only.
bool inside(const Box& b, double x, double y) {
  return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}
}  // namespace

void Input::apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::kKeyDown:
      // A repeated key-down of a held key is no new press, so the test comes before the key is
      // marked held.
      if (!physical_[idx(e.key)]) by_key_[idx(e.key)] = true;
      physical_[idx(e.key)] = true;
      pressed_order_.push_back(e.key);  // sorted out by update_virtual_keys
      break;
    case T::kKeyUp:
      physical_[idx(e.key)] = false;
      break;
    case T::kFingerDown:
      // on_button is settled once, at the press; moves leave it alone, so sliding off a button
      // does not start holding a virtual key.
      fingers_[e.finger] = {e.x, e.y,
                            std::any_of(dead_zones_.begin(), dead_zones_.end(),
                                        [&](const Box& b) { return inside(b, e.x, e.y); })};
      pointer_ = {e.x, e.y};
      taps_.push_back({true, e.x, e.y});
      break;
    case T::kFingerMove:
      if (auto f = fingers_.find(e.finger); f != fingers_.end()) {
        f->second.x = e.x;
        f->second.y = e.y;
      }
      pointer_ = {e.x, e.y};
      break;
    case T::kPointerMove:
      pointer_ = {e.x, e.y};
      break;
    case T::kSecondaryDown:
      pointer_ = {e.x, e.y};
      secondary_.push_back({e.x, e.y});
      break;
    case T::kFingerUp:
      // An unknown finger, such as one forgotten by discard_all, erases nothing and so reports no
      // release.
      if (fingers_.erase(e.finger)) taps_.push_back({false, e.x, e.y});
      break;
    case T::kWheel:
      wheel_.push_back(e.wheel);
      break;
    case T::kQuit:
      quit_ = true;
      break;
    case T::kFocusLost:
      focus_lost_ = true;  // the game holds itself with its pause
      break;
    case T::kFocusGained:
      break;
  }
}

void Input::update_virtual_keys() {
  std::fill(std::begin(virtual_), std::end(virtual_), false);
  for (const auto& vk : virtual_keys_)
    for (const auto& [id, f] : fingers_)
      if (!f.on_button && inside(vk.rect, f.x, f.y)) virtual_[idx(vk.key)] = true;
  // Presses and releases come from the combined state, so a finger and a key count alike.
  for (int i = 0; i < int(Key::kCount); ++i) {
    bool now = physical_[i] || virtual_[i];
    pressed_[i] = now && !was_held_[i];
    released_[i] = !now && was_held_[i];
  }
  // Key-down events keep their order; presses through virtual keys follow.
  std::vector<Key> downs;
  // Leaves pressed_order_ empty, to be rebuilt without repeats.
  downs.swap(pressed_order_);
  // A key that went down and up again within one frame was still pressed (and released).
  for (Key k : downs)
    if (!was_held_[idx(k)] && !pressed_[idx(k)]) pressed_[idx(k)] = released_[idx(k)] = true;
  auto listed = [&](Key k) {
    return std::find(pressed_order_.begin(), pressed_order_.end(), k) != pressed_order_.end();
  };
  // Left, Left, Right becomes Left, Right; a repeat of a key held since the last frame is not in
  // pressed_ and drops out.
  for (Key k : downs)
    if (pressed_[idx(k)] && !listed(k)) pressed_order_.push_back(k);
  for (int i = 0; i < int(Key::kCount); ++i)
    if (pressed_[i] && !listed(Key(i))) pressed_order_.push_back(Key(i));
}

bool Input::held(Key k) const {
  return physical_[idx(k)] || virtual_[idx(k)];
}
bool Input::pressed(Key k) const {
  return pressed_[idx(k)];
}
bool Input::released(Key k) const {
  return released_[idx(k)];
}

void Input::add_virtual_key(Box rect, Key key) {
  for (const auto& vk : virtual_keys_)
    if (vk.key == key && vk.rect.left == rect.left && vk.rect.top == rect.top &&
        vk.rect.right == rect.right && vk.rect.bottom == rect.bottom)
      return;
  virtual_keys_.push_back({rect, key});
}

void Input::add_dead_zone(Box rect) {
  for (const Box& b : dead_zones_)
    if (b.left == rect.left && b.top == rect.top && b.right == rect.right &&
        b.bottom == rect.bottom)
      return;
  dead_zones_.push_back(rect);
}

// The pointer's place and a quit request survive this.
void Input::discard_all() {
  for (int i = 0; i < int(Key::kCount); ++i)
    physical_[i] = virtual_[i] = was_held_[i] = pressed_[i] = released_[i] = by_key_[i] = false;
  pressed_order_.clear();
  fingers_.clear();
  taps_.clear();
  wheel_.clear();
  secondary_.clear();
}

}  // namespace pel
