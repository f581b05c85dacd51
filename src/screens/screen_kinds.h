// Prompts, result texts, the score display, the room transitions, the home screen and its
// buttons, and pausing.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace pel {

void register_screen_kinds(Runtime& rt);

// What a room lays out of these kinds: the home screen and the menus, the result texts, score
// display and on-button of the level-complete screens, the back key's controller, and the
// fade's demonstration controller in room0 and room1.
std::vector<Placement> screen_placements(std::string_view room);

}  // namespace pel
