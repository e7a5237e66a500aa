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

    // Reads the header; false when it is damaged or names a size no picture may have.
    bool begin(const uint8_t* bytes, size_t size)
    {
        return png_image_begin_read_from_memory(&image_, bytes, size)
            && isAcceptableImageSize(image_.width, image_.height);
    }
    int width() const { return int(image_.width); }
    int height() const { return int(image_.height); }

    bool read(const uint8_t* bytes, size_t size, Image& out)
    {
        if (!begin(bytes, size))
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

bool readPngSize(const uint8_t* bytes, size_t size, int& width, int& height)
{
    if (!bytes || size == 0)
        return false;
    PngReader reader;
    if (!reader.begin(bytes, size))
        return false;
    width = reader.width();
    height = reader.height();
    return true;
}

} // namespace JX
