// Every kind of the obstacles module: the falling obstacles, the score gates, the stage
// markers, the shards and the obstacles' rising sparks.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_obstacle_kinds(Runtime& rt);

}  // namespace pel
