/*
 * Tests TrustedProxies: parse reads a comma-separated list of IP addresses, trusts says whether a
 * peer is on it, and clientOf picks the client address from the connecting peer and its
 * forwarded-for header.
 */
#include "server/TrustedProxies.h"

#include <gtest/gtest.h>

namespace {

TEST(TrustedProxies, ListsOfAddressesAreRead)
{
    JX::TrustedProxies proxies;
    // Blanks around entries are allowed, and "0:0::1" is later trusted as "::1", so addresses are
    // compared in normalised form.
    EXPECT_TRUE(proxies.parse("10.0.0.1, 0:0::1 ,192.168.1.2"));
    EXPECT_TRUE(proxies.trusts("10.0.0.1"));
    EXPECT_TRUE(proxies.trusts("::1"));
    EXPECT_TRUE(proxies.trusts("192.168.1.2"));
    EXPECT_FALSE(proxies.trusts("10.0.0.2"));
    // An empty list, a trailing comma, a host name, an octet of 256 and blank-separated addresses
    // are each refused.
    for (const char* bad : {"", "10.0.0.1,", "proxy.example.org", "10.0.0.256", "10.0.0.1 10.0.0.2"}) {
        JX::TrustedProxies other;
        EXPECT_FALSE(other.parse(bad)) << bad;
    }
}

TEST(TrustedProxies, TheClientIsTheLastHopNoTrustedProxyAdded)
{
    JX::TrustedProxies proxies;
    ASSERT_TRUE(proxies.parse("10.0.0.1,10.0.0.2"));
    const struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"203.0.113.9", "198.51.100.7", "203.0.113.9"}, // an untrusted peer's header is its own word
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "198.51.100.7", "198.51.100.7"},
        {"10.0.0.1", "6.6.6.6, 198.51.100.7", "198.51.100.7"}, // the client cannot choose its address
        {"10.0.0.1", "198.51.100.7, 10.0.0.2", "198.51.100.7"}, // through two proxies
        {"10.0.0.1", "10.0.0.2, 10.0.0.1", "10.0.0.2"},
        {"10.0.0.1", "junk, 198.51.100.7", "198.51.100.7"},
        {"10.0.0.1", "198.51.100.7, junk", "10.0.0.1"},
        {"10.0.0.1", "2001:db8:0::5", "2001:db8::5"},
    };
    // The header is read from the right, skipping trusted hops; the first untrusted entry is the
    // client, and an unreadable last entry falls back to the peer.
    for (const Case& c : cases)
        EXPECT_EQ(proxies.clientOf(c.peer, c.forwardedFor), c.client) << c.peer << " / " << c.forwardedFor;
}

} // namespace
