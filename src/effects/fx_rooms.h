// Where the effects pack stands: `fx` in the rooms whose bolts it places, the door from
// `room0` to the showcase, and the two showcase rooms at the end of the room order (the
// lenses, then the bolts), each with its way back.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/room.h"

namespace pel {

inline constexpr const char* kLensShowcase = "fx_showcase";
inline constexpr const char* kBoltShowcase = "fx_showcase1";

class Game;

bool is_showcase_room(std::string_view room);
// Whether the developer keys act: in a --dev run, and always in the showcases, where trying
// the effects is the point. A player's keyboard never restarts, skips or powers up a run.
bool developer_keys(const Game& game);
// The pack's instances in a room, laid out before the room's own (so its bolts draw behind
// the room's objects of the same depth).
std::vector<Placement> effects_placements(std::string_view room);

void register_fx_room_kinds(Runtime& rt);

}  // namespace pel
