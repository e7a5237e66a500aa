/*
 * Checks that JX::networkPrefix masks an address to its network in CIDR form: /24 for IPv4 and /64
 * for IPv6 by default, or the IPv4 then IPv6 lengths in PrefixSizes. Text that is not an address
 * comes back unchanged.
 */
#include "server/NetworkPrefix.h"

#include <gtest/gtest.h>

TEST(NetworkPrefix, AddressesOfOneNetworkShareItsPrefix)
{
    const struct {
        const char* address;
        JX::PrefixSizes sizes;
        const char* network;
    } cases[] = {
        {"198.51.100.77", {}, "198.51.100.0/24"},
        {"198.51.100.77", {20, 64}, "198.51.96.0/20"},
        {"2001:db8:1:2:3:4:5:6", {}, "2001:db8:1:2::/64"},
        {"2001:db8:1:2:3:4:5:6", {24, 52}, "2001:db8:1::/52"},
        {"not an address", {}, "not an address"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JX::networkPrefix(c.address, c.sizes), c.network) << c.address;
}
