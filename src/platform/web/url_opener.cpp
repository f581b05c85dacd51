// The page's opener: a new tab (the browser asks nothing of a page that opens one on a tap).
#include "platform/desktop/url_opener.h"

#include <emscripten.h>

namespace pel {

UrlOpener::~UrlOpener() = default;

bool UrlOpener::open(const std::string& url, std::string* error) {
  const int opened =
      EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank') ? 1 : 0; }, url.c_str());
  if (!opened && error) *error = "the browser did not open a tab";
  return opened != 0;
}

void UrlOpener::reap() {}

}  // namespace pel
