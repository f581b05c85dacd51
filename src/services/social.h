// What the leaderboard, share and rate buttons do. Every action first asks the device for the
// network; without one it says "no internet" (blocking for leaderboard and share, not for
// rate) and does nothing else.
#pragma once

#include <string>

#include "services/services.h"

namespace pel {

class Sounds;

inline constexpr const char* kNoInternet = "no internet";

// Signs in when needed and shows the leaderboards when the services can; plays `button`.
void leaderboard_button(GameServices& services, Device& device, Sounds& sounds);
// The tweet page with "My+Pelmaxo+score+is+<score>+<link>" as its text.
std::string share_url(const ServiceSettings& settings, int score);
void share_button(Device& device, const ServiceSettings& settings, int score);
// The game's page in the store.
std::string store_url(const ServiceSettings& settings);
void rate_button(Device& device, const ServiceSettings& settings);

}  // namespace pel
