// A heading over a menu's buttons, so a screen of bare pictures reads at a glance.
#pragma once

#include "runtime/runtime.h"

namespace pel {

// Kind "menu_caption": draws its room's heading centred on its place.
void register_menu_caption(Runtime& rt);

}  // namespace pel
