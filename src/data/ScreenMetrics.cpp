/*
 * Builds screen metrics for a window and derives from them the nearest standard aspect ratio, a
 * size class and the fitted virtual size.
 */
#include "data/ScreenMetrics.h"

#include <algorithm>
#include <cmath>

namespace JX {

ScreenMetrics ScreenMetrics::forWindow(int width, int height, int density)
{
    ScreenMetrics metrics;
    metrics.windowWidth = std::max(width, 1);
    metrics.windowHeight = std::max(height, 1);
    metrics.virtualHeight = static_cast<float>(metrics.windowHeight);
    metrics.maxDimension = std::max(metrics.windowWidth, metrics.windowHeight);
    metrics.density = density;
    return metrics;
}

int ScreenMetrics::aspectClass() const
{
    const int first = landscape ? 0 : 1;
    // A surface without size (or a scale that cannot divide) has no ratio to compare.
    if (!(virtualHeight > 0.0f) || windowHeight <= 0 || !(scale > 0.0f))
        return first;
    const float ratio = (static_cast<float>(windowWidth) / scale) / static_cast<float>(windowHeight);
    int best = first;
    float bestDistance = 100000.0f;
    // Example: 1280 × 720 at scale 1 in landscape gives 1.778. Of 4/3, 3/2, 16/9 and 1.6, the
    // nearest is 16/9, index 4.
    for (int i = first; i < aspectCount; i += 2) {
        const float distance = std::fabs(aspectRatios[i] - ratio);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int ScreenMetrics::sizeClass() const
{
    if (maxDimension <= 480)
        return 0;
    if (maxDimension <= 800)
        return 1;
    if (maxDimension <= 1024)
        return 2;
    return 3;
}

float ScreenMetrics::fitToAspectClass()
{
    float virtualWidth = static_cast<float>(windowWidth);
    // virtualHeight is reset to the window height before aspectClass runs, because its guard needs
    // a positive value.
    virtualHeight = static_cast<float>(windowHeight);
    const float ratio = aspectRatios[aspectClass()];
    // Example: 1300 × 800 in landscape picks 1.6. 1300 exceeds 800 × 1.6 = 1280, so the width
    // becomes 1280 and the height stays 800.
    if (static_cast<float>(windowWidth) > static_cast<float>(windowHeight) * ratio)
        virtualWidth = static_cast<float>(windowHeight) * ratio;
    else
        virtualHeight = static_cast<float>(windowWidth) / ratio;
    if (scale > 0.0f) {
        virtualWidth /= scale;
        virtualHeight /= scale;
    }
    return virtualWidth;
}

} // namespace JX
