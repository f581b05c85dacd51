/*
 * Keeps the global flag interstitial_loaded in step with the ad service. A load notice or the
 * polled status sets it, showing an ad uses it up, and the notice that the ad was closed asks for
 * the next load.
 */
#include "services/ad_kinds.h"

namespace pel {

bool show_interstitial_if_loaded(Game& game) {
  if (game.g.interstitial_loaded != 1) return false;
  game.g.interstitial_loaded = 0;
  game.ads->show_interstitial();
  return true;
}

void Pubbli::on_create() {
  // It lives across rooms, so one interstitial stays in reserve wherever the game is.
  persistent = true;
  const ServiceSettings& s = game().service_settings;
  // Must come before the load: the house service ignores a load asked for before it was started.
  game().ads->start(s.ad_interstitial_id, s.ad_app_id);
  game().ads->load_interstitial();
  G().interstitial_loaded = 0;
}

void Pubbli::on_step() {
  if (game().ads->interstitial_status() == "Ready" && G().interstitial_loaded != 1)
    G().interstitial_loaded = 1;
}

void Pubbli::on_notice(const Notice& notice) {
  // A notice without an id reads as -1 and is passed over like any foreign one.
  if (notice.number("id", -1) != kAdNoticeId) return;
  const std::string_view type = notice.text("type");
  if (type == kAdLoadNotice) {
    if (notice.number("loaded") == 1) G().interstitial_loaded = 1;
  } else if (type == kAdClosedNotice) {
    game().ads->load_interstitial();
  }
}

void Caricabubbli::on_create() {
  show_interstitial_if_loaded(game());
}

}  // namespace pel
