/*
 * Implements the size steps a picture takes before upload. prepareImage premultiplies and upscales
 * a decoded image. shapePicture then pads it to the shape's power-of-two or square size and
 * records the coordinate scale, box-downscales large pictures, may drop its finest mipmap levels,
 * and builds the level chain into the PreparedPicture. Each step replaces the image only after its
 * new copy was made, so a failed step leaves the pixels of the step before.
 */
#include "render/TextureSizing.h"

#include "render/ImageScaler.h"
#include "render/PremultiplyAlpha.h"
#include "render/PowerOfTwo.h"

#include <algorithm>
#include <cstring>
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
    // Example: 300 × 100 pads to 512 × 128, or to 512 × 512 when a square is needed.
    paddedWidth = int(nextPowerOfTwo(uint32_t(width)));
    paddedHeight = int(nextPowerOfTwo(uint32_t(height)));
    if (squareNeeded)
        paddedWidth = paddedHeight = std::max(paddedWidth, paddedHeight);
}

bool padImage(Image& image, bool powerOfTwoNeeded, bool squareNeeded, TexturePadding& padding)
{
    // Reset first so an unpadded picture reports padded false and scale 1.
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
    // The sides are multiplied in 64 bits, so a large factor cannot wrap before the size check.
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
    // The sides divide rounding toward zero: 1000 × 601 with divisor 2 gives 500 × 300.
    return box.scale(smaller, int(unsigned(image.width) / unsigned(divisor)),
        int(unsigned(image.height) / unsigned(divisor)), image);
}

namespace {

// Replaces the image by its mipmap level `levels` as MipChain makes it (the last level when there
// are fewer); answers the level, or -1 when memory ran out.
int keepLevel(Image& image, int levels)
{
    MipChain chain;
    if (!chain.build(image, true))
        return -1;
    // Clamps to the coarsest level: asking for level 3 from a chain of 3 levels keeps level 2.
    const int index = std::min(levels, chain.levelCount() - 1);
    const MipLevel& level = chain.level(index);
    Image kept;
    if (!kept.allocate(level.width, level.height))
        return -1;
    // The level's texels are copied out because they belong to the chain, which ends with this
    // function.
    std::memcpy(kept.pixels.get(), level.texels, kept.byteCount());
    image = std::move(kept);
    return index;
}

} // namespace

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
    // Levels are left out only for unpadded mipmapped pictures; a padded picture always starts at
    // level 0.
    if (shape.mipmaps && shape.leaveOut > 0 && !picture.padding.padded) {
        picture.level = keepLevel(image, shape.leaveOut);
        if (picture.level < 0)
            return false;
    }
    // After an earlier failure the levels stay empty from the reset at the top.
    return picture.levels.build(image, shape.mipmaps);
}

} // namespace JX
