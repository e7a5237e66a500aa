// Decodes arbitrary bytes as a DDS file; a picture that comes out must be whole.
#include "render/DdsDecoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::Image image;
    if (!JX::decodeDds(data, size, image))
        return 0;
    if (!JX::isAcceptableImageSize(image.width, image.height) || image.empty())
        __builtin_trap();
    // Touch the last pixel, so a short buffer shows under the address sanitizer.
    volatile uint8_t last = image.pixels[image.byteCount() - 1];
    (void)last;
    return 0;
}
