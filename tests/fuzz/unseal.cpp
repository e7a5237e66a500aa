// Unseals arbitrary bytes, decompresses them as a compressed body, and seals
// them and back with and without compression, which must give them back.
#include "data/SealedText.h"
#include "data/TextCompression.h"

#include <cstdint>
#include <cstring>

namespace {

void checkRoundTrip(const uint8_t* data, size_t size, bool compress)
{
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    if (!JX::seal(text, compress))
        return;
    if (std::memchr(text.data(), 0, text.length()) || !JX::unseal(text) || text.length() != size
        || (size && std::memcmp(text.data(), data, size) != 0))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    static_cast<void>(JX::unseal(text));

    JX::TString expanded;
    if (JX::decompressBody(data, size, expanded) && expanded.length() > JX::maxUncompressedSize)
        __builtin_trap();

    checkRoundTrip(data, size, false);
    checkRoundTrip(data, size, true);
    return 0;
}
