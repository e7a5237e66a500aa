#include "render/TextureSizing.h"

#include "render/ImageScaler.h"
#include "render/PremultiplyAlpha.h"
#include "render/PowerOfTwo.h"

#include <algorithm>
#include <new>
#include <utility>

namespace JX {

namespace {

constexpr int minimumDownscaledSide = 128;

bool isPowerOfTwoSize(int width, int height)
{
    return isPowerOfTwo(uint32_t(width)) && isPowerOfTwo(uint32_t(height));
}

} // namespace

bool needsPadding(int width, int height, bool powerOfTwoNeeded, bool squareNeeded)
{
    return (powerOfTwoNeeded && !isPowerOfTwoSize(width, height)) || (squareNeeded && width != height);
}

void paddedSize(int width, int height, bool squareNeeded, int& paddedWidth, int& paddedHeight)
{
    paddedWidth = int(nextPowerOfTwo(uint32_t(width)));
    paddedHeight = int(nextPowerOfTwo(uint32_t(height)));
    if (squareNeeded)
        paddedWidth = paddedHeight = std::max(paddedWidth, paddedHeight);
}

bool padImage(Image& image, bool powerOfTwoNeeded, bool squareNeeded, TexturePadding& padding)
{
    padding = TexturePadding {};
    if (!needsPadding(image.width, image.height, powerOfTwoNeeded, squareNeeded))
        return true;
    int width = 0, height = 0;
    paddedSize(image.width, image.height, squareNeeded, width, height);
    Image padded;
    ImageScaler_Crop crop;
    if (!crop.scale(padded, width, height, image))
        return false;
    image = std::move(padded);
    padding.padded = true;
    padding.scaleX = crop.ratioX();
    padding.scaleY = crop.ratioY();
    return true;
}

bool upscaleImage(Image& image, int factor)
{
    if (factor <= 1)
        return true;
    if (!isAcceptableImageSize(int64_t(image.width) * factor, int64_t(image.height) * factor))
        return false;
    Image larger;
    ImageScaler_Simple simple;
    if (!simple.scale(larger, image.width * factor, image.height * factor, image))
        return false;
    image = std::move(larger);
    return true;
}

bool downscaleImage(const Image& image, int divisor, Image& smaller)
{
    if (divisor <= 1 || image.width < minimumDownscaledSide || image.height < minimumDownscaledSide)
        return false;
    ImageScaler_BoxAvg box;
    return box.scale(smaller, int(unsigned(image.width) / unsigned(divisor)),
        int(unsigned(image.height) / unsigned(divisor)), image);
}

namespace {

// One level down: width / 2 × height / 2 texels into `to`.
void halve(const uint8_t* from, int width, int height, int channels, uint8_t* to)
{
    const size_t row = size_t(width) * size_t(channels);
    for (int y = 0; y < height / 2; ++y) {
        const uint8_t* top = from + size_t(2 * y) * row;
        const uint8_t* bottom = top + row;
        for (int x = 0; x < width / 2; ++x) {
            for (int c = 0; c < channels; ++c) {
                const size_t left = size_t(2 * x) * size_t(channels) + size_t(c);
                const size_t right = left + size_t(channels);
                // Each row's pair first, both rounded: the order and rounding Mesa's own levels have.
                const unsigned upper = (unsigned(top[left]) + top[right] + 1) / 2;
                const unsigned lower = (unsigned(bottom[left]) + bottom[right] + 1) / 2;
                *to++ = uint8_t((upper + lower + 1) / 2);
            }
        }
    }
}

} // namespace

bool mipLevelOf(const uint8_t* texels, int width, int height, int channels, int levels,
    std::unique_ptr<uint8_t[]>& out)
{
    const int step = 1 << levels;
    if (levels <= 0 || width <= 0 || height <= 0 || width % step != 0 || height % step != 0)
        return false;
    std::unique_ptr<uint8_t[]> current;
    const uint8_t* from = texels;
    for (int level = 0; level < levels; ++level, width /= 2, height /= 2) {
        std::unique_ptr<uint8_t[]> next(
            new (std::nothrow) uint8_t[size_t(width / 2) * size_t(height / 2) * size_t(channels)]);
        if (!next)
            return false;
        halve(from, width, height, channels, next.get());
        current = std::move(next);
        from = current.get();
    }
    out = std::move(current);
    return true;
}

bool mipLevelOf(const Image& image, int levels, Image& level)
{
    if (image.empty() || !mipLevelOf(image.pixels.get(), image.width, image.height, 4, levels, level.pixels))
        return false;
    level.width = image.width >> levels;
    level.height = image.height >> levels;
    return true;
}

bool prepareImage(Image& image, bool premultiply, int upscaleFactor)
{
    if (premultiply)
        premultiplyAlpha(image.pixels.get(), image.pixelCount());
    return upscaleImage(image, upscaleFactor);
}

bool shapePicture(Image& image, const TextureShape& shape, PreparedPicture& picture)
{
    picture.levels.reset();
    if (!padImage(image, shape.powerOfTwoNeeded, shape.squareNeeded, picture.padding))
        return false;
    Image smaller;
    if (downscaleImage(image, shape.downscaleDivisor, smaller))
        image = std::move(smaller);
    picture.level = 0;
    Image level;
    if (shape.mipmaps && shape.leaveOut > 0 && !picture.padding.padded && mipLevelOf(image, shape.leaveOut, level)) {
        image = std::move(level);
        picture.level = shape.leaveOut;
    }
    return picture.levels.build(image, shape.mipmaps);
}

} // namespace JX
