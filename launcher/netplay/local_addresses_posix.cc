// Local IPv4 addresses from the system's interface list.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "netplay/local_addresses.h"

namespace tesselui {

std::vector<LocalAddress> local_ipv4_addresses() {
  std::vector<LocalAddress> out, loopback;
  ifaddrs* list = nullptr;
  // When the interface list cannot be read, the result is empty.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Skips entries with no address, with a family other than IPv4, or whose interface is down.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    char text[INET_ADDRSTRLEN] = "";
    const auto* sin = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (!inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) continue;
    // A null interface name becomes an empty adapter name.
    LocalAddress a{text, i->ifa_name ? i->ifa_name : ""};
    ((i->ifa_flags & IFF_LOOPBACK) ? loopback : out).push_back(std::move(a));
  }
  freeifaddrs(list);
  // Loopback addresses are returned only when no other address was found.
  return out.empty() ? loopback : out;
}

}  // namespace tesselui
