#include "render/PngDecoder.h"

#include <png.h>

#include <utility>

namespace JX {

namespace {

// libpng's simplified reader keeps its error handling (setjmp) inside the
// library and reports every failure as a result, so no jump crosses our frames.
class PngReader {
public:
    PngReader() { image_.version = PNG_IMAGE_VERSION; }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_image_free(&image_); }

    bool read(const uint8_t* bytes, size_t size, Image& out)
    {
        if (!png_image_begin_read_from_memory(&image_, bytes, size))
            return false;
        if (!isAcceptableImageSize(image_.width, image_.height))
            return false;
        Image decoded;
        if (!decoded.allocate(int(image_.width), int(image_.height)))
            return false;
        image_.format = PNG_FORMAT_RGBA;
        // 16-bit samples are scaled down as they are, like 8-bit ones, rather
        // than taken as linear light and gamma-encoded.
        image_.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        // Errors (truncated or corrupt image data, bad critical chunks) fail;
        // warnings about ancillary chunks are harmless and ignored.
        if (!png_image_finish_read(&image_, nullptr, decoded.pixels.get(), 0, nullptr))
            return false;
        out = std::move(decoded);
        return true;
    }

private:
    png_image image_ {};
};

} // namespace

bool decodePng(const uint8_t* bytes, size_t size, Image& out)
{
    if (!bytes || size == 0)
        return false;
    PngReader reader;
    return reader.read(bytes, size, out);
}

} // namespace JX
