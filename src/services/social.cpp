#include "services/social.h"

#include "runtime/sounds.h"

namespace pel {

void leaderboard_button(GameServices& services, Device& device, Sounds& sounds) {
  if (device.network_connected()) {
    if (!services.signed_in()) services.sign_in();
    // The services can show the leaderboards once signed in; a sign-in still under way
    // leaves this tap showing nothing.
    if (services.signed_in()) services.show_leaderboard();
  } else {
    device.message(kNoInternet, true);
  }
  sounds.play("button", 1, false);
}

std::string share_url(const ServiceSettings& settings, int score) {
  // "+" is a blank in the query; the link goes in as it stands.
  return settings.share_host + "/intent/tweet?text=My+Pelmaxo+score+is+" + std::to_string(score) +
         "+" + settings.store_link;
}

void share_button(Device& device, const ServiceSettings& settings, int score) {
  if (device.network_connected())
    device.open_url(share_url(settings, score));
  else
    device.message(kNoInternet, true);
}

std::string store_url(const ServiceSettings& settings) {
  return settings.store_host + "/store/apps/details?id=" + settings.app_id;
}

void rate_button(Device& device, const ServiceSettings& settings) {
  if (device.network_connected())
    device.open_url(store_url(settings));
  else
    device.message(kNoInternet, false);
}

}  // namespace pel
