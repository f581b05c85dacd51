/*
 * Keeps kinds in registration order, a kind's id being its index in kinds_ and handlers_.
 * Collision names stay pending in add; resolve, run after the last add, turns them into ids and
 * flattens the parent chains into the table is_a reads. Until then is_a walks the parents instead.
 */
#include "runtime/kinds.h"

#include <cstdio>
#include <cstdlib>

namespace pel {

KindId Kinds::add(std::string name, std::string_view parent,
                  std::function<std::unique_ptr<Instance>()> make,
                  std::vector<std::string> collide_with, uint8_t handlers) {
  KindInfo info;
  // Looked up before this kind is stored, so a parent's id is lower than its child's and chains
  // cannot loop.
  info.parent = parent.empty() ? kNoKind : require(parent);
  info.name = name;
  info.make = std::move(make);
  info.collide_names = std::move(collide_with);
  KindId id = KindId(kinds_.size());
  by_name_[name] = id;
  kinds_.push_back(std::move(info));
  handlers_.push_back(handlers);
  return id;
}

void Kinds::resolve() {
  // Parents come first, so a child that declares nothing takes its parent's resolved list.
  for (auto& k : kinds_) {
    k.collides.clear();
    if (k.collide_names.empty() && k.parent != kNoKind) {
      k.collides = kinds_[size_t(k.parent)].collides;
      continue;
    }
    for (auto& n : k.collide_names) k.collides.push_back(require(n));
  }
  resolved_ = 0;  // is_a walks the parents while the table is rebuilt
  const int n = int(kinds_.size());
  ancestry_.assign(size_t(n) * size_t(n), 0);
  // Row k marks k and its ancestors: with 3 kinds and kind 2 under kind 0, row 2 sets cells 8 and
  // 6.
  for (KindId k = 0; k < n; ++k)
    for (KindId a = k; a != kNoKind; a = kinds_[size_t(a)].parent) ancestry_[size_t(k) * n + a] = 1;
  resolved_ = n;
}

KindId Kinds::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNoKind : it->second;
}

KindId Kinds::require(std::string_view name) const {
  KindId id = find(name);
  if (id == kNoKind) {
    std::fprintf(stderr, "pelmaxo: internal error: no kind named '%.*s'\n", int(name.size()),
                 name.data());
    std::abort();
  }
  return id;
}

bool Kinds::is_a_by_parents(KindId kind, KindId ancestor) const {
  // The walk starts at the kind itself, so a kind counts as its own ancestor.
  for (KindId k = kind; k != kNoKind; k = kinds_[size_t(k)].parent)
    if (k == ancestor) return true;
  return false;
}

}  // namespace pel
