// Image: a decoded picture as 8-bit RGBA pixels (R, G, B, A in memory order,
// rows top to bottom, no padding). Owns its pixels; lives only while a texture
// or font is being built. Owned by value; single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

// Limits every decoder and scaler enforces before allocating pixels, so a
// damaged or hostile header cannot ask for absurd amounts of memory.
constexpr int maxImageSide = 8192;
constexpr size_t maxImagePixels = size_t(8192) * 4096;

// True when width × height is a picture the engine is willing to hold.
constexpr bool isAcceptableImageSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= maxImageSide && height <= maxImageSide
        && size_t(width) * size_t(height) <= maxImagePixels;
}

struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;

    // Replaces the pixels by width × height zeroed pixels; false (and empty)
    // when the size is not acceptable or memory ran out.
    bool allocate(int newWidth, int newHeight);
    void reset();

    bool empty() const { return !pixels; }
    size_t pixelCount() const { return size_t(width) * size_t(height); }
    size_t byteCount() const { return pixelCount() * 4; }
    uint8_t* pixel(int x, int y) { return pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* pixel(int x, int y) const
    {
        return pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

} // namespace JX
