// Finding the active room's director, for the prompts and the kill that arm or stop its timers.
#pragma once

#include "runtime/runtime.h"

namespace pel {

// The director of the active room (controlHD, controlHD1..25, control or controlHDmaster, in
// that preference), or null when the room has none.
Instance* find_director(Runtime& rt);

}  // namespace pel
