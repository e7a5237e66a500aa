/*
 * Encodes RGBA pixels as PNG with libpng's simplified writer in two passes: the first, given a
 * null buffer, only measures the size, out reserves that much, and the second writes into it.
 */
#include "render/PngEncoder.h"

#include "core/FileIO.h"

#include <png.h>

namespace JX {

bool encodePng(const uint8_t* rgba, int width, int height, TString& out)
{
    // out is left empty on every failure.
    out.clear();
    if (!rgba || width <= 0 || height <= 0)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) || !out.reserve(size))
        return false;
    if (!png_image_write_to_memory(&image, out.buffer(), &size, 0, rgba, 0, nullptr)) {
        out.clear();
        return false;
    }
    // After the second pass, size holds the number of bytes written.
    out.setLength(size);
    return true;
}

bool writePng(const char* path, const uint8_t* rgba, int width, int height)
{
    TString bytes;
    return encodePng(rgba, width, height, bytes) && writeFileAtomic(path, bytes.data(), bytes.length());
}

} // namespace JX
