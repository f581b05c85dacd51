#include "runtime/runtime.h"
#include "services/services.h"

namespace pel {

namespace {
Trace& trace(Runtime& rt, const char* ev) {
  return rt.trace().begin(rt.frame(), ev);
}
}  // namespace

void LocalGameServices::sign_in() {
  if (rt_.trace().enabled()) trace(rt_, "sign_in").end();
  // Signing in needs the network; offline it simply does not happen.
  signed_in_ = settings_.network;
}

void LocalGameServices::post_score(int score) {
  if (rt_.trace().enabled()) trace(rt_, "post_score").num("value", score).end();
}

void LocalGameServices::show_leaderboard() {
  if (rt_.trace().enabled()) trace(rt_, "show_leaderboard").end();
}

void LocalAdService::load_interstitial() {
  if (rt_.trace().enabled()) trace(rt_, "ad_load").end();
  if (settings_.ads_ready && settings_.network) rt_.post_notice({"ads", "loaded"});
}

void LocalAdService::show_interstitial() {
  if (rt_.trace().enabled()) trace(rt_, "ad_show").end();
  // The local stand-in closes at once; the close arrives between frames like a real one.
  rt_.post_notice({"ads", "closed"});
}

void LocalDevice::open_url(const std::string& url) {
  if (rt_.trace().enabled()) trace(rt_, "open_url").str("url", url).end();
}

void LocalDevice::message(const std::string& text, bool blocking) {
  if (rt_.trace().enabled())
    trace(rt_, "message").str("text", text).num("blocking", blocking).end();
}

}  // namespace pel
