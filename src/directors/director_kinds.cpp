/*
 * Registers the director kinds and their companion objects with the runtime, and finds the live
 * director by trying the table's kinds in order.
 */
#include "directors/director_kinds.h"

#include <memory>

#include "directors/director.h"
#include "directors/director_lookup.h"
#include "directors/director_table.h"
#include "directors/liner.h"
#include "directors/view_tilt.h"
#include "power/pickup.h"

namespace pel {

void register_director_kinds(Runtime& rt) {
  // Each factory holds a reference to its row, which stays valid because the table is a static.
  for (const DirectorParams& row : director_table())
    rt.kinds().add(row.kind, {}, [&row] { return std::make_unique<Director>(row); });
  register_liner_kind(rt);
  register_view_tilt_kinds(rt);
  register_pickup_kind(rt);
}

Instance* find_director(Runtime& rt) {
  for (const DirectorParams& row : director_table())
    if (rt.kinds().find(row.kind) != kNoKind)
      if (Instance* d = rt.first(row.kind)) return d;
  return nullptr;
}

}  // namespace pel
