/*
 * Registers the services' kinds under names, tells rooms which of those names to hold, and gives a
 * game its settings, leaderboard services, ads and device.
 */
#include "services/service_kinds.h"

#include "services/ad_kinds.h"
#include "services/desktop_device.h"
#include "services/house_ads.h"
#include "services/leaderboard_screen.h"
#include "services/messages.h"
#include "services/player_services.h"
#include "services/service_actions.h"

namespace pel {

void register_service_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  // service_placements returns some of these names as text, so a kind renamed here must be renamed
  // there too.
  k.add<Pubbli>("pubbli");
  k.add<Caricabubbli>("caricabubbli");
  k.add<ServiceKeys>("service_keys");
  k.add<LeaderboardScreen>("leaderboard_screen");
  k.add<HouseInterstitial>("house_interstitial");
  k.add<MessageBox>("message_box");
  k.add<MessageToast>("message_toast");
}

std::vector<Placement> service_placements(std::string_view room) {
  if (room == "init") return {{"pubbli", 0, 0}, {"service_keys", 0, 0}};
  if (room.starts_with("levelcomplete") && room != "levelcomplete6" && room != "levelcomplete7")
    return {{"caricabubbli", 0, 0}};
  return {};
}

void install_services(Game& game, const ServiceOptions& options) {
  game.service_settings = options.settings;
  if (!options.settings_file.empty()) {
    const std::filesystem::path file(options.settings_file);
    // A bare name such as a.ini has an empty parent path, so the folder becomes "."; conf/a.ini
    // splits into conf and a.ini.
    game.settings_folder = std::make_unique<SaveFolder>(
        file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    game.settings_file_name = file.filename().string();
  }
  auto services = std::make_unique<PlayerServices>(game, options);
  // Must come before the move below, which leaves the local pointer null: book() and player() are
  // reached through it.
  game.ads = std::make_unique<HouseAds>(game, services->book(), services->player(),
                                        options.ads_ready, options.settings.ad_interval);
  game.services = std::move(services);
  game.device = std::make_unique<DesktopDevice>(game, options);
}

}  // namespace pel
