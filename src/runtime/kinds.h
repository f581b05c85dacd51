// The registry of object kinds: name, parent, factory and the kinds it has collision
// handlers for. Kinds are registered once at start-up by the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/instance.h"
#include "runtime/name_map.h"

namespace pel {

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
  KindId add(std::string name, std::string_view parent,
             std::function<std::unique_ptr<Instance>()> make,
             std::vector<std::string> collide_with = {});
  template <class T>
  KindId add(std::string name, std::string_view parent = {},
             std::vector<std::string> collide_with = {}) {
    return add(
        std::move(name), parent, [] { return std::make_unique<T>(); }, std::move(collide_with));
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

 private:
  std::vector<KindInfo> kinds_;
  bool is_a_by_parents(KindId kind, KindId ancestor) const;
  // is_a answers for every pair of kinds known at resolve(), asked many times a frame.
  std::vector<uint8_t> ancestry_;
  int resolved_ = 0;
  NameMap<KindId> by_name_;
};

}  // namespace pel
