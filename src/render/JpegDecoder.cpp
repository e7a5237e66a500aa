#include "render/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jpeglib.h>

namespace JX {

namespace {

// libjpeg reports a fatal error through a callback that must not return; it
// jumps back to readJpeg. Only plain C objects live in the frames it crosses.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool damaged;
};

[[noreturn]] void onFatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning means the data is corrupt or cut short and libjpeg has filled in
// guesses; such a picture counts as damaged.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        reinterpret_cast<JpegErrors*>(info->err)->damaged = true;
}

void onOutputMessage(j_common_ptr) { }

// libjpeg may keep this much for progressive files; beyond it decoding fails
// instead of asking for more.
constexpr long decoderMemoryLimit = 256L * 1024 * 1024;

// Reads RGB rows into the tail of each RGBA row, then widens them in place
// from the left: a pixel's RGBA bytes never overtake RGB bytes not yet read.
void readRows(jpeg_decompress_struct& info, Image& image)
{
    const size_t rowBytes = size_t(image.width) * 4;
    while (info.output_scanline < info.output_height) {
        uint8_t* row = image.pixels.get() + size_t(info.output_scanline) * rowBytes;
        JSAMPROW rgb = row + image.width;
        if (jpeg_read_scanlines(&info, &rgb, 1) != 1)
            return;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* source = rgb + size_t(x) * 3;
            uint8_t* target = row + size_t(x) * 4;
            const uint8_t r = source[0], g = source[1], b = source[2];
            target[0] = r;
            target[1] = g;
            target[2] = b;
            target[3] = 255;
        }
    }
}

// Everything here may leave through onFatalError.
bool decompress(jpeg_decompress_struct& info, const uint8_t* bytes, size_t size, Image& image)
{
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = decoderMemoryLimit;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.num_components != 3
        || !isAcceptableImageSize(info.image_width, info.image_height))
        return false;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !image.allocate(int(info.output_width), int(info.output_height)))
        return false;
    readRows(info, image);
    if (info.output_scanline != info.output_height)
        return false;
    jpeg_finish_decompress(&info);
    return true;
}

bool readJpeg(const uint8_t* bytes, size_t size, Image& image)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onFatalError;
    errors.manager.emit_message = onMessage;
    errors.manager.output_message = onOutputMessage;
    errors.damaged = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool decoded = decompress(info, bytes, size, image);
    jpeg_destroy_decompress(&info);
    return decoded && !errors.damaged;
}

} // namespace

bool decodeJpeg(const uint8_t* bytes, size_t size, Image& out)
{
    if (!bytes || size == 0)
        return false;
    Image image;
    if (!readJpeg(bytes, size, image))
        return false;
    out = std::move(image);
    return true;
}

} // namespace JX
