// Helpers of the image and texture tests: fixture bytes, pictures made in
// memory, and pixel comparison. Test thread only.
#pragma once

#include "render/Image.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline Bytes readFixture(const std::string& name)
{
    std::ifstream in(std::string(TOLVIK_FIXTURES) + "/images/" + name, std::ios::binary);
    return Bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Rgba pixelOf(const JX::Image& image, int x, int y)
{
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Colours of lossy pictures match within a few steps.
inline bool near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
        && std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// An image whose pixel (x, y) is paint(x, y).
template <typename Paint> JX::Image makeImage(int width, int height, Paint paint)
{
    JX::Image image;
    image.allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = paint(x, y);
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = uint8_t(c.a);
        }
    return image;
}

// The image as an RGBA PNG file.
inline Bytes encodePng(const JX::Image& image)
{
    png_image info {};
    info.version = PNG_IMAGE_VERSION;
    info.width = png_uint_32(image.width);
    info.height = png_uint_32(image.height);
    info.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.get(), 0, nullptr))
        return {};
    Bytes bytes(size);
    if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, image.pixels.get(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}
