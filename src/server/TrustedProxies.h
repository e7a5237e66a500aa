// TrustedProxies: the reverse proxies whose X-Forwarded-For header the server
// believes, and the client address a request has behind them. Built once from
// the options; any thread (read only).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace JX {

class TrustedProxies {
public:
    // Reads "ADDR[,ADDR…]" (IPv4 or IPv6, blanks allowed around each);
    // false for an empty list or an entry that is not an address.
    bool parse(std::string_view list);

    bool empty() const { return addresses_.empty(); }
    bool trusts(const std::string& address) const;

    // The client of a request that came from peer with the X-Forwarded-For
    // values forwardedFor (joined by commas, oldest hop first). Only a trusted
    // peer's header counts: its hops are read from the last backwards, and the
    // first one that is not a trusted proxy is the client (earlier hops are the
    // client's own word). The peer when the header does not name one.
    std::string clientOf(const std::string& peer, std::string_view forwardedFor) const;

private:
    std::vector<std::string> addresses_;
};

// An address in its canonical text ("::1" for "0:0::1"); empty when text is not one.
std::string canonicalAddress(std::string_view text);

} // namespace JX
