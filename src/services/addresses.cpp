#include "services/addresses.h"

namespace pel {

std::string share_address(const ServiceSettings& s, int score) {
  // '+' is a blank in a query; the link goes in as it stands.
  return "https://" + s.share_host + "/intent/tweet?text=My+Pelmaxo+score+is+" +
         std::to_string(score) + "+" + s.share_link;
}

std::string rate_address(const ServiceSettings& s) {
  return "https://" + s.store_host + "/store/apps/details?id=" + s.store_app_id;
}

}  // namespace pel
