// Runs the sound loader's WAV reader over arbitrary bytes and checks that
// an accepted file's samples lie inside the input.
#include "audio/WavData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::WavData wav;
    if (!JX::readWav(data, size, wav))
        return 0;
    const bool inside = wav.samples >= data && wav.size <= size && wav.samples + wav.size <= data + size;
    const bool known
        = (wav.channels == 1 || wav.channels == 2) && (wav.bitsPerSample == 8 || wav.bitsPerSample == 16);
    const size_t frame = static_cast<size_t>(wav.channels * wav.bitsPerSample / 8);
    if (!inside || !known || wav.size == 0 || wav.size % frame != 0)
        std::abort();
    return 0;
}
