/*
 * Copies the hidden window's frame into a packed RGBA buffer of four bytes a pixel, writes that
 * buffer as a PNG with libpng's simplified writer, and answers single pixels from it. save and at
 * read whatever the last take stored, and before any take they work on an empty frame.
 */
#include "Screenshot.h"

#include <png.h>

#include <filesystem>

bool Screenshot::take(const JX::HiddenWindow& window)
{
    width_ = window.width();
    height_ = window.height();
    rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    return window.readFrame(rgba_.data());
}

std::string Screenshot::save(const char* name) const
{
    std::error_code error;
    std::filesystem::create_directories(TOLVIK_TEST_OUTPUT, error);
    const std::string path = std::string(TOLVIK_TEST_OUTPUT) + "/" + name + ".png";
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng work out each row as width × 4 bytes. Any failure gives back
    // an empty path.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba_.data(), 0, nullptr))
        return {};
    return path;
}

Screenshot::Pixel Screenshot::at(int x, int y) const
{
    // Outside the frame, or before any take, every channel answers -1.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || rgba_.empty())
        return {-1, -1, -1, -1};
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
