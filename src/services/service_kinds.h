// The services' objects, where rooms lay them out, and the desktop services a game uses.
#pragma once

#include <string_view>
#include <vector>

#include "game/game.h"

namespace pel {

void register_service_kinds(Runtime& rt);

// The start room keeps `pubbli` and the developer keys, both living across rooms; the
// level-complete screens between runs hold `caricabubbli`.
std::vector<Placement> service_placements(std::string_view room);

// Gives the game its leaderboard, ad service and device for the desktop.
void install_services(Game& game, const ServiceOptions& options);

}  // namespace pel
