// Reads arbitrary bytes as the server's proxy list (the first line) and a request's
// X-Forwarded-For values (the rest). The client found behind a trusted proxy is always an
// address in its canonical form, or the peer itself.
#include "server/TrustedProxies.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view list = input.substr(0, newline);
    const std::string_view forwarded = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    JX::TrustedProxies proxies;
    if (!proxies.parse(list) && !proxies.empty())
        __builtin_trap();
    for (const char* peer : {"127.0.0.1", "::1"}) {
        const std::string client = proxies.clientOf(peer, forwarded);
        if (client != peer && JX::canonicalAddress(client) != client)
            __builtin_trap();
    }
    return 0;
}
