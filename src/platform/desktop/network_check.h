// Whether the machine has a network: some interface other than loopback is up, running and
// has an address. Read from the system's interface list, no command run.
#pragma once

struct ifaddrs;

namespace pel {

bool network_interface_up();
// The same test over a given interface list.
bool any_interface_up(const ifaddrs* list);

}  // namespace pel
