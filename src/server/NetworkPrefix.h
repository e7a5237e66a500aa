// NetworkPrefix: the network an address belongs to, for the limits that count
// per network as well as per address (one attacker usually holds many
// addresses of one network). Pure functions; any thread.
#pragma once

#include <string>

namespace JX {

// The sizes of the networks counted together, in leading bits of the address.
struct PrefixSizes {
    int ipv4 = 24;
    int ipv6 = 64;
};

// The address's network as text: the address with every bit past the prefix
// cleared and "/bits" appended ("198.51.100.0/24"). Text that is no numeric
// address is its own network.
std::string networkPrefix(const std::string& address, PrefixSizes sizes);

} // namespace JX
