#include "services/house_ads.h"

namespace pel {

Notice ad_notice(const char* type, int loaded) {
  Notice n{{{"id", std::to_string(kAdNoticeId)}, {"type", type}}};
  if (loaded >= 0) n.fields.emplace_back("loaded", std::to_string(loaded));
  return n;
}

HouseAds::HouseAds(Game& game, ScoreBook& book, std::string player, bool fills, int interval)
    : game_(game),
      book_(book),
      player_(std::move(player)),
      fills_(fills),
      interval_(interval),
      due_at_(interval) {}

void HouseAds::start(const std::string& interstitial_id, const std::string& app_id) {
  // A network's ids; the house cards need none, but they say which slot this is.
  unit_id_ = interstitial_id;
  app_id_ = app_id;
  started_ = true;
}

void HouseAds::load_interstitial() {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled()) rt.trace().begin(rt.frame(), "ad_load").end();
  if (!started_ || loading_) return;
  if (!fills_) {
    rt.post_notice(ad_notice(kAdLoadNotice, 0));
    return;
  }
  loading_ = true;
  book_.read_card(player_, [this](const CardFigures& f) {
    figures_ = f;
    loading_ = false;
    loaded_ = true;
    // A card loaded before its time is announced by the status once the time has come.
    if (ready()) game_.rt.post_notice(ad_notice(kAdLoadNotice, 1));
  });
}

void HouseAds::show_interstitial() {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled()) rt.trace().begin(rt.frame(), "ad_show").end();
  if (!ready()) return;
  loaded_ = false;
  due_at_ = game_.play_seconds + interval_;
  auto* ad = rt.create_as<HouseInterstitial>("house_interstitial", 0, 0);
  if (!ad) return;
  ad->card = pick_card(game_.g.livello, loads_++);
  ad->figures = figures_;
  // The card was loaded before the run that just ended: its figures are read again, after
  // that run's posts, so the card never shows a best the player has already beaten.
  const InstanceId id = ad->id();
  book_.read_card(player_, [this, id](const CardFigures& f) {
    if (auto* shown = dynamic_cast<HouseInterstitial*>(game_.rt.find(id))) shown->figures = f;
  });
}

}  // namespace pel
