// Shared body of the picture decoder fuzz targets: a picture that comes out must be whole.
#pragma once

#include "render/Image.h"

#include <cstddef>
#include <cstdint>

inline int fuzzImageDecoder(bool (*decode)(const uint8_t*, size_t, JX::Image&), const uint8_t* data, size_t size)
{
    JX::Image image;
    if (!decode(data, size, image))
        return 0;
    if (!JX::isAcceptableImageSize(image.width, image.height) || image.empty())
        __builtin_trap();
    // Touch the last pixel, so a short buffer shows under the address sanitizer.
    volatile uint8_t last = image.pixels[image.byteCount() - 1];
    (void)last;
    return 0;
}
