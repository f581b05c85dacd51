/*
 * Walks the system's interface list and stops at the first IPv4 or IPv6 entry that passes the flag
 * test.
 */
#include "platform/desktop/network_check.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace pel {

bool any_interface_up(const ifaddrs* list) {
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface with no address, so this comes before the family is read.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) return true;
  }
  return false;
}

bool network_interface_up() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  const bool up = any_interface_up(list);
  ::freeifaddrs(list);
  return up;
}

}  // namespace pel
