// Decodes arbitrary bytes as a PNG file.
#include "ImageDecoderFuzz.h"
#include "render/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzImageDecoder(JX::decodePng, data, size);
}
