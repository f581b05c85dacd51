// The page's network: what the browser says of it. A page has no interface list to read.
#include "platform/desktop/network_check.h"

#include <emscripten.h>

namespace pel {

bool network_interface_up() {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

bool any_interface_up(const ifaddrs* list) {
  return list != nullptr;
}

}  // namespace pel
