/*
 * Turns a press of one of three buttons, or of its developer key, into a call on the services, a
 * page opened by the device or a message, choosing by the state of the network.
 */
#include "services/service_actions.h"

#include "effects/fx_rooms.h"
#include "services/addresses.h"

namespace pel {

void leaderboard_button(Game& game) {
  if (game.device->network_connected()) {
    if (!game.services->signed_in()) game.services->sign_in();
    // Asked after the sign-in: one that has not made the services available yet leaves this press
    // with the sound alone.
    if (game.services->available()) game.services->show_leaderboard();
  } else {
    game.device->message(kNoInternet, true);
  }
  game.rt.sounds().play("button", 1, false);
}

void share_button(Game& game) {
  if (game.device->network_connected())
    game.device->open_url(share_address(game.service_settings, game.g.score));
  else
    game.device->message(kNoInternet, true);
}

void rate_button(Game& game) {
  if (game.device->network_connected())
    game.device->open_url(rate_address(game.service_settings));
  else
    game.device->message(kNoInternet, false);
}

void ServiceKeys::on_key_pressed(Key key) {
  if (!developer_keys(game())) return;
  if (key == Key::kL) leaderboard_button(game());
  if (key == Key::kS) share_button(game());
  if (key == Key::kV) rate_button(game());
}

}  // namespace pel
