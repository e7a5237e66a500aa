#include "render/DetailLevels.h"

#include <algorithm>
#include <cmath>

namespace JX {

namespace {

bool divisible(int side, int levels)
{
    return side > 0 && side % (1 << levels) == 0;
}

// The finest level a draw at that many texels per pixel of the finest level samples.
int finestSampled(float texelsPerPixel, DetailLevels::Sampling sampling)
{
    if (!(texelsPerPixel > 1.0f))
        return 0;
    float finest = 0.0f;
    if (sampling == DetailLevels::Sampling::Blended) {
        // Levels floor(d) and floor(d) + 1 are mixed; the finer one is not sampled once d is whole.
        finest = std::floor(std::log2(texelsPerPixel * DetailLevels::roundingTolerance));
    } else {
        // The level nearest to d; a tie (d = n + 0.5) takes the finer one.
        finest = std::ceil(std::log2(texelsPerPixel) - 0.5f);
    }
    return static_cast<int>(std::clamp(finest, 0.0f, static_cast<float>(DetailLevels::maxDropped)));
}

// The levels that may go from the smallest texels per pixel of the picture's finest level over
// its draws.
int droppableAt(float smallestTexelsPerPixel, DetailLevels::Sampling sampling, int width, int height)
{
    int levels = finestSampled(smallestTexelsPerPixel, sampling);
    while (levels > 0 && !(divisible(width, levels) && divisible(height, levels)))
        --levels;
    return levels;
}

} // namespace

bool DetailLevels::wantsDropped(float texelsPerPixel, int firstLevel, Sampling sampling)
{
    return firstLevel > 0 && finestSampled(texelsPerPixel, sampling) < firstLevel;
}

int DetailLevels::droppable(
    int fittedWidth, int fittedHeight, float largestScale, Sampling sampling, int width, int height)
{
    if (!(largestScale > 0.0f) || fittedWidth <= 0 || fittedHeight <= 0)
        return 0;
    // The window's pixels per pixel of the made-for window, the smaller of the two sides.
    const float windowScale = std::min(static_cast<float>(fittedWidth) / static_cast<float>(madeForWidth),
        static_cast<float>(fittedHeight) / static_cast<float>(madeForHeight));
    return droppableAt(1.0f / (windowScale * largestScale), sampling, width, height);
}

} // namespace JX
