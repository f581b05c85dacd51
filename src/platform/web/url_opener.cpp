// The page's opener: the page's own, which shares through the browser's share sheet where it
// has one and opens anything else in a new tab (the browser asks nothing of a page that opens
// one on a tap). A tab opened with noopener gives no answer to check, so none is waited for.
#include "platform/desktop/url_opener.h"

#include <emscripten.h>

namespace pel {

UrlOpener::~UrlOpener() = default;

bool UrlOpener::open(const std::string& url, std::string* error) {
  const int opened =
      EM_ASM_INT({ return Module.pelmaxoOpen(UTF8ToString($0)) ? 1 : 0; }, url.c_str());
  if (!opened && error) *error = "the browser did not open " + url;
  return opened != 0;
}

void UrlOpener::reap() {}

}  // namespace pel
