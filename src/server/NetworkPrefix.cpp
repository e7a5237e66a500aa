/*
 * Reduces an address to its network: networkPrefix tries IPv4 and then IPv6, masks the parsed
 * bytes with keepLeadingBits and prints the result with its prefix length.
 */
#include "server/NetworkPrefix.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>

namespace JX {

namespace {

// Clears every bit of bytes past the first bits.
void keepLeadingBits(unsigned char* bytes, size_t size, int bits)
{
    for (size_t i = 0; i < size; ++i) {
        // kept is how many leading bits of byte i survive: with 20 bits, byte 2 keeps 4 (mask
        // 0xF0) and byte 3 keeps none.
        const int kept = bits - static_cast<int>(i) * 8;
        if (kept <= 0)
            bytes[i] = 0;
        else if (kept < 8)
            bytes[i] &= static_cast<unsigned char>(0xFF << (8 - kept));
    }
}

} // namespace

std::string networkPrefix(const std::string& address, PrefixSizes sizes)
{
    unsigned char bytes[16] = {};
    char text[INET6_ADDRSTRLEN] = "";
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) {
        keepLeadingBits(bytes, 4, sizes.ipv4);
        inet_ntop(AF_INET, bytes, text, sizeof text);
        return std::string(text) + "/" + std::to_string(sizes.ipv4);
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        keepLeadingBits(bytes, 16, sizes.ipv6);
        inet_ntop(AF_INET6, bytes, text, sizeof text);
        return std::string(text) + "/" + std::to_string(sizes.ipv6);
    }
    // Neither form parses (a host name, say), so the text is returned unchanged.
    return address;
}

} // namespace JX
