// The focus ring of the button screens (home, the menu, the level-complete screens, the
// closing screen): the arrow keys, and a pad's d-pad through them, move it among the buttons
// in reading order; Enter presses the button it is on with the same tap a finger would make.
// It shows only once an arrow key went down, so a touch player never sees it.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_menu_focus(Runtime& rt);

}  // namespace pel
