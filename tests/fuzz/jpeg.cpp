// Decodes arbitrary bytes as a JPEG file.
#include "ImageDecoderFuzz.h"
#include "render/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzImageDecoder(JX::decodeJpeg, data, size);
}
