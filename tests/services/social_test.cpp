/*
 * Pins the exact share and store addresses built from the hosts, link and app id set in
 * ServiceSettings.
 */
#include "services/social.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(Social, TheShareTextCarriesTheScoreAndTheLinkAsTheyStand) {
  ServiceSettings s;
  s.share_host = "https://share.example";
  s.store_link = "https://s.example/p";
  // Spaces come out as plus signs, while the link's colon and slashes stay unescaped.
  EXPECT_EQ(share_url(s, 12),
            "https://share.example/intent/tweet?text=My+Pelmaxo+score+is+12+https://s.example/p");
  // A zero score is still written.
  EXPECT_EQ(share_url(s, 0),
            "https://share.example/intent/tweet?text=My+Pelmaxo+score+is+0+https://s.example/p");
}

TEST(Social, TheRateButtonOpensTheGamesStorePage) {
  ServiceSettings s;
  s.store_host = "https://store.example";
  s.app_id = "org.example.game";
  EXPECT_EQ(store_url(s), "https://store.example/store/apps/details?id=org.example.game");
}

}  // namespace
}  // namespace pel
