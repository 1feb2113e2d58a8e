// Local IPv4 addresses from the system's adapter list, named as the user
// sees the adapters (their friendly names).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <vector>

#include "os/wide.h"
#include "netplay/local_addresses.h"

namespace tesselui {

std::vector<LocalAddress> local_ipv4_addresses() {
  std::vector<LocalAddress> out, loopback;
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buf;
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  // The list can grow between the two calls: asked again with the size it
  // reported, a few times.
  for (int attempt = 0; attempt < 3 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buf.resize(size);
    rc = ::GetAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()), &size);
  }
  if (rc != NO_ERROR) return out;
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buf.data()); a; a = a->Next) {
    if (a->OperStatus != IfOperStatusUp) continue;
    const std::string name = a->FriendlyName ? narrow(a->FriendlyName) : std::string();
    for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
      const sockaddr* sa = u->Address.lpSockaddr;
      if (!sa || sa->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = "";
      const auto* sin = reinterpret_cast<const sockaddr_in*>(sa);
      if (!::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) continue;
      (a->IfType == IF_TYPE_SOFTWARE_LOOPBACK ? loopback : out).push_back({text, name});
    }
  }
  return out.empty() ? loopback : out;
}

}  // namespace tesselui
