// Opens the music decoder on arbitrary bytes held in memory and decodes a few
// stream chunks, rewinds and decodes again, as a streamed song does.
#include "audio/OggDecoder.h"
#include "core/TString.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr int chunkSize = 65536;
uint8_t chunk[chunkSize];

void decodeChunks(JX::OggDecoder& decoder, int chunks)
{
    for (int i = 0; i < chunks; ++i) {
        int total = 0;
        long n = 0;
        while (total < chunkSize && (n = decoder.read(chunk + total, chunkSize - total)) > 0) {
            if (n > chunkSize - total)
                std::abort();
            total += static_cast<int>(n);
        }
        if (n <= 0 && total == 0)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString bytes;
    bytes.assign(reinterpret_cast<const char*>(data), size);
    JX::OggDecoder decoder;
    if (!decoder.open(std::move(bytes)))
        return 0;
    if (decoder.channels() <= 0 || decoder.rate() <= 0)
        std::abort();
    decodeChunks(decoder, 3);
    if (decoder.rewind())
        decodeChunks(decoder, 1);
    return 0;
}
