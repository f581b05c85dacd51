// The difficulty buttons: easyy (always shown, animated) opens room 1; mid, highh and highh1
// show themselves once the tier unlocked reaches 1, 2 or 3 and open rooms 7, 3 and 5. A
// hidden button ignores taps.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_tier_buttons(Runtime& rt);

}  // namespace pel
