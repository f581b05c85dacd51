// The difficulty buttons: easyy (always shown, animated) opens room 1; mid, highh and highh1
// show themselves once the tier unlocked reaches 1, 2 or 3 and open rooms 7, 3 and 5. A
// hidden button ignores taps.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_tier_buttons(Runtime& rt);

// The room that the highest tier button shown for `livello` opens (room 1 for none but easyy).
int top_tier_room(double livello);

}  // namespace pel
