// The registry of object kinds: name, parent, factory and the kinds it has collision
// handlers for. Kinds are registered once at start-up by the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/name_map.h"

namespace pel {

// Per-frame handlers a kind's class may leave as the empty default; the runtime passes such
// instances by in that phase instead of calling a handler that does nothing.
enum Handler : uint8_t { kOnBeginStep = 1, kOnStep = 2, kOnEndStep = 4, kOnDrawGui = 8 };
constexpr uint8_t kAllHandlers = kOnBeginStep | kOnStep | kOnEndStep | kOnDrawGui;

// The handlers T (or a class between it and Instance) overrides: a name found in Instance
// itself has Instance's member-pointer type.
template <class T>
constexpr uint8_t handlers_of() {
  using Empty = void (Instance::*)();
  return uint8_t((std::is_same_v<decltype(&T::on_begin_step), Empty> ? 0 : kOnBeginStep) |
                 (std::is_same_v<decltype(&T::on_step), Empty> ? 0 : kOnStep) |
                 (std::is_same_v<decltype(&T::on_end_step), Empty> ? 0 : kOnEndStep) |
                 (std::is_same_v<decltype(&T::on_draw_gui), Empty> ? 0 : kOnDrawGui));
}

struct KindInfo {
  std::string name;
  KindId parent = kNoKind;
  std::function<std::unique_ptr<Instance>()> make;
  std::vector<std::string> collide_names;  // resolved by Kinds::resolve
  std::vector<KindId> collides;
};

class Kinds {
 public:
  // Parents must be registered first. Collision targets may be registered later; a kind that
  // declares none has its parent's.
  // `handlers`: those the made class overrides (all, when unknown).
  KindId add(std::string name, std::string_view parent,
             std::function<std::unique_ptr<Instance>()> make,
             std::vector<std::string> collide_with = {}, uint8_t handlers = kAllHandlers);
  template <class T>
  KindId add(std::string name, std::string_view parent = {},
             std::vector<std::string> collide_with = {}) {
    return add(
        std::move(name), parent, [] { return std::make_unique<T>(); }, std::move(collide_with),
        handlers_of<T>());
  }
  // Resolves collision target names; aborts on a name no kind has (a typo in the game).
  void resolve();

  KindId find(std::string_view name) const;
  KindId require(std::string_view name) const;
  const KindInfo& info(KindId id) const { return kinds_[size_t(id)]; }
  // Inline for the table look-up: collision and instance queries ask it thousands of times a
  // frame.
  bool is_a(KindId kind, KindId ancestor) const {
    if (kind >= 0 && ancestor >= 0 && kind < resolved_ && ancestor < resolved_)
      return ancestry_[size_t(kind) * size_t(resolved_) + size_t(ancestor)] != 0;
    return is_a_by_parents(kind, ancestor);
  }
  int size() const { return int(kinds_.size()); }
  // Whether instances of the kind run this handler (see Handler).
  bool has(KindId kind, Handler h) const { return (handlers_[size_t(kind)] & h) != 0; }

 private:
  std::vector<KindInfo> kinds_;
  bool is_a_by_parents(KindId kind, KindId ancestor) const;
  // is_a answers for every pair of kinds known at resolve(), asked many times a frame.
  std::vector<uint8_t> ancestry_;
  int resolved_ = 0;
  NameMap<KindId> by_name_;
  std::vector<uint8_t> handlers_;  // by kind: the Handler bits its class overrides
};

}  // namespace pel
