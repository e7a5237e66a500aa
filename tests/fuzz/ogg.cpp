// Opens the music decoder on arbitrary bytes, held in memory and read from a file as a
// streamed song reads its file, and decodes a few stream chunks, rewinds and decodes again.
#include "audio/OggDecoder.h"
#include "core/TString.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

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

void play(JX::OggDecoder& decoder)
{
    if (decoder.channels() <= 0 || decoder.rate() <= 0)
        std::abort();
    decodeChunks(decoder, 3);
    if (decoder.rewind())
        decodeChunks(decoder, 1);
}

// The bytes as a file of their own (in memory), opened by its path.
void playFromFile(const uint8_t* data, size_t size)
{
    const int file = memfd_create("ogg", MFD_CLOEXEC);
    if (file < 0)
        return;
    if (write(file, data, size) == ssize_t(size)) {
        JX::OggDecoder decoder;
        if (decoder.open(("/proc/self/fd/" + std::to_string(file)).c_str()))
            play(decoder);
    }
    close(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString bytes;
    bytes.assign(reinterpret_cast<const char*>(data), size);
    JX::OggDecoder decoder;
    if (decoder.open(std::move(bytes)))
        play(decoder);
    playFromFile(data, size);
    return 0;
}
