// The leaderboard, share (oTwitter) and rate (oFB) buttons of the menus.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_service_buttons(Runtime& rt);

}  // namespace pel
