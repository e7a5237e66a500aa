/*
 * Allocates zeroed RGBA pixel storage after checking the size limits, and leaves the image empty
 * when that fails.
 */
#include "render/Image.h"

#include <new>

namespace JX {

bool Image::allocate(int newWidth, int newHeight)
{
    reset();
    if (!isAcceptableImageSize(newWidth, newHeight))
        return false;
    // The trailing () zero-fills every byte.
    pixels.reset(new (std::nothrow) uint8_t[size_t(newWidth) * size_t(newHeight) * 4]());
    if (!pixels)
        return false;
    width = newWidth;
    height = newHeight;
    return true;
}

void Image::reset()
{
    pixels.reset();
    width = 0;
    height = 0;
}

} // namespace JX
