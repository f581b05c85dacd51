// The two web addresses the game opens: the share page with the run's score and the store
// page to rate the game, both built from the settings.
#pragma once

#include <string>

#include "game/service_settings.h"

namespace pel {

// https://<share_host>/intent/tweet?text=My+Pelmaxo+score+is+<score>+<share_link>
std::string share_address(const ServiceSettings& s, int score);
// https://<store_host>/store/apps/details?id=<store_app_id>
std::string rate_address(const ServiceSettings& s);

}  // namespace pel
