/*
 * Answers the game's device requests on the desktop from options fixed at construction. Opening an
 * address and showing a message are traced first, when tracing is on, and then carried out.
 */
#include "services/desktop_device.h"

#include <cstdio>

#include "platform/desktop/network_check.h"
#include "services/messages.h"

namespace pel {

DesktopDevice::DesktopDevice(Game& game, const ServiceOptions& options)
    : game_(game),
      network_(options.network),
      answer_(options.answer),
      can_close_(options.can_close),
      display_w_(options.display_w),
      display_h_(options.display_h),
      fullscreen_(options.fullscreen) {
  if (!options.opener.empty()) opener_ = std::make_unique<UrlOpener>(options.opener);
}

bool DesktopDevice::network_connected() const {
  // Tests whether an answer was preset, not what it is, so a preset false also skips the interface
  // check.
  return network_ ? *network_ : network_interface_up();
}

void DesktopDevice::open_url(const std::string& url) {
  Runtime& rt = game_.rt;
  // Traced before the check, so refused addresses appear in the trace too.
  if (rt.trace().enabled()) rt.trace().begin(rt.frame(), "open_url").str("url", url).end();
  // The addresses come from checked settings; anything else never reaches the opener.
  if (!valid_https_address(url)) {
    std::fprintf(stderr, "pelmaxo: refused to open %s: not a plain https address\n", url.c_str());
    return;
  }
  std::string error;
  // Only the warning is limited to once; later addresses are still tried.
  if (opener_ && !opener_->open(url, &error) && !open_warned_) {
    open_warned_ = true;
    std::fprintf(stderr, "pelmaxo: %s; addresses cannot be opened\n", error.c_str());
  }
}

void DesktopDevice::message(const std::string& text, bool blocking) {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled())
    rt.trace().begin(rt.frame(), "message").str("text", text).num("blocking", blocking).end();
  show_message(rt, text, blocking);
}

}  // namespace pel
