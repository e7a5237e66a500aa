#include "render/PremultiplyAlpha.h"

#include <bit>
#include <cstring>

namespace JX {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

void premultiplyAlpha(uint8_t* rgba, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* pixel = rgba + i * 4;
        uint32_t word;
        std::memcpy(&word, pixel, 4);
        const uint32_t alpha = word >> 24;
        if (alpha == 255)
            continue;
        // Red and blue are 16 bits apart, so one multiply scales both without
        // carrying into each other (255 × 256 < 65536).
        const uint32_t factor = alpha + 1;
        const uint32_t redBlue = ((word & 0x00FF00FFu) * factor >> 8) & 0x00FF00FFu;
        const uint32_t green = ((word & 0x0000FF00u) * factor >> 8) & 0x0000FF00u;
        word = alpha == 0 ? 0 : (redBlue | green | (word & 0xFF000000u));
        std::memcpy(pixel, &word, 4);
    }
}

} // namespace JX
