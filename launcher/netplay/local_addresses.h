// The machine's local IPv4 addresses, for the lobby's host address choice.
#pragma once

#include <string>
#include <vector>

namespace tesselui {

struct LocalAddress {
  std::string address;
  std::string adapter;
};

// With their adapter names; loopback only when it is the only one.
std::vector<LocalAddress> local_ipv4_addresses();

}  // namespace tesselui
