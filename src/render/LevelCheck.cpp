/*
 * Keeps a file-local count of misses. It increases on a direct call, or when
 * DetailLevels::wantsDropped reports that a draw wanted a dropped level, and reset() zeroes it. It
 * also works out the droppable levels for the window's fitted size in device pixels.
 */
#include "render/LevelCheck.h"

#include "render/RAL.h"

namespace JX::LevelCheck {

namespace {

unsigned missCount = 0;

} // namespace

int droppableOnWindow(float largestScale, DetailLevels::Sampling sampling, int width, int height)
{
    int fittedWidth = 0;
    int fittedHeight = 0;
    RAL::getFittedSize(fittedWidth, fittedHeight);
    const float pixelScale = RAL::getScreenMetrics().scale;
    // Multiplies the fitted size by the screen's pixel scale and truncates it, so 800 at a scale
    // of 1.5 becomes 1200.
    return DetailLevels::droppable(static_cast<int>(static_cast<float>(fittedWidth) * pixelScale),
        static_cast<int>(static_cast<float>(fittedHeight) * pixelScale), largestScale, sampling, width, height);
}

void countMiss()
{
    ++missCount;
}

void countIfDropped(float texelsPerPixel, int finestLevel, DetailLevels::Sampling sampling)
{
    if (DetailLevels::wantsDropped(texelsPerPixel, finestLevel, sampling))
        countMiss();
}

unsigned misses()
{
    return missCount;
}

void reset()
{
    missCount = 0;
}

} // namespace JX::LevelCheck
