// Decodes arbitrary bytes as a DDS file.
#include "ImageDecoderFuzz.h"
#include "render/DdsDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzImageDecoder(JX::decodeDds, data, size);
}
