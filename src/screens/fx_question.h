// The quit question the effects controllers ask on Escape where no room controller asks it:
// the kind "fx_question", standing by from the room's start and asking on the key.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_fx_question(Runtime& rt);

}  // namespace pel
