/*
 * Reads a comma-separated list of proxy addresses and uses it to pick a request's client out of
 * X-Forwarded-For. Addresses are put in canonical form both when the list is parsed and when the
 * header is read, so trusts compares exact strings.
 */
#include "server/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>

namespace JX {

namespace {

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string canonicalAddress(std::string_view text)
{
    const std::string address(text);
    unsigned char bytes[sizeof(in6_addr)];
    char canonical[INET6_ADDRSTRLEN] = "";
    // IPv4 is tried first, so a dotted quad keeps its IPv4 form. Text that neither family accepts
    // leaves canonical empty.
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1)
        inet_ntop(AF_INET, bytes, canonical, sizeof canonical);
    else if (inet_pton(AF_INET6, address.c_str(), bytes) == 1)
        inet_ntop(AF_INET6, bytes, canonical, sizeof canonical);
    return canonical;
}

bool TrustedProxies::parse(std::string_view list)
{
    std::vector<std::string> addresses;
    // The <= makes an empty list, or a trailing comma, yield one empty entry, which fails the
    // parse.
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        const std::string address = canonicalAddress(trimmed(list.substr(start, comma - start)));
        if (address.empty())
            return false;
        addresses.push_back(address);
        start = comma + 1;
    }
    // Replaced only on success, so a failed parse keeps the earlier list.
    addresses_ = std::move(addresses);
    return true;
}

bool TrustedProxies::trusts(const std::string& address) const
{
    return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
}

std::string TrustedProxies::clientOf(const std::string& peer, std::string_view forwardedFor) const
{
    if (!trusts(peer))
        return peer;
    std::string client = peer;
    size_t end = forwardedFor.size();
    while (end != std::string_view::npos && end > 0) {
        const size_t comma = forwardedFor.rfind(',', end - 1);
        const size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        const std::string hop = canonicalAddress(trimmed(forwardedFor.substr(start, end - start)));
        if (hop.empty())
            break; // not an address: the hops after it are all that can be believed
        // When every hop is trusted, the loop runs out and the oldest hop is the client.
        client = hop;
        if (!trusts(hop))
            break;
        end = comma;
    }
    return client;
}

} // namespace JX
