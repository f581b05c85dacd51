#pragma once

#include "runtime/runtime.h"

namespace pel {

// Directors, the power pickup and the speed lines.
void register_director_kinds(Runtime& rt);

}  // namespace pel
