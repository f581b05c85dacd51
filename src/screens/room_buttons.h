// The buttons that lead from room to room: play or continue (selectHD), the endless room or
// back home (selectSD), on from a level-complete screen (object1081), the menu (remove_ad11)
// and the still badge remove_ad.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_room_buttons(Runtime& rt);

}  // namespace pel
