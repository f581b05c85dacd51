// Prompts, result texts, the score display and the room transitions.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace pel {

void register_screen_kinds(Runtime& rt);

// What a room lays out of these kinds: the result texts and score display on the
// level-complete screens, the fade's demonstration controller in room0 and room1.
std::vector<Placement> screen_placements(std::string_view room);

}  // namespace pel
