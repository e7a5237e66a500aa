#include "layout/LayoutClockWipe.h"

#include <cmath>

namespace JX {

namespace {

constexpr float degreesToRadians = 3.1415927f / 180.0f;

void setPoint(float out[2], float x, float y)
{
    out[0] = x;
    out[1] = y;
}

} // namespace

void LayoutClockWipe::BorderPoint(float angle, float out[2])
{
    // The rectangle is treated as a square from -1 to 1, so its corners lie at 45
    // degrees and the edge hit follows from which component of the direction is larger.
    const float radians = angle * degreesToRadians;
    const float dx = std::sin(radians);
    const float dy = -std::cos(radians);
    const float reach = std::fmax(std::fabs(dx), std::fabs(dy));
    setPoint(out, 0.5f + 0.5f * dx / reach, 0.5f + 0.5f * dy / reach);
}

int LayoutClockWipe::Fan(float startAngle, float sweep, float out[maxPoints][2])
{
    if (startAngle > sweep || !std::isfinite(startAngle) || !std::isfinite(sweep))
        return 0;
    // Directions repeat every turn; reducing the start keeps the corner walk exact.
    startAngle = std::fmod(startAngle, 360.0f);
    const float endAngle = startAngle + sweep;
    const float low = std::fmin(startAngle, endAngle);
    const float high = std::fmax(startAngle, endAngle);
    int count = 0;
    setPoint(out[count++], 0.5f, 0.5f);
    BorderPoint(startAngle, out[count++]);
    // Corners in the order the sweep meets them.
    float corners[4];
    int cornerCount = 0;
    const float firstCorner = 45.0f + 90.0f * std::ceil((low - 45.0f) / 90.0f);
    for (int k = 0; k < 5 && cornerCount < 4; ++k) {
        const float corner = firstCorner + 90.0f * static_cast<float>(k);
        if (corner > low && corner < high)
            corners[cornerCount++] = corner;
    }
    for (int i = 0; i < cornerCount; ++i)
        BorderPoint(sweep >= 0.0f ? corners[i] : corners[cornerCount - 1 - i], out[count++]);
    BorderPoint(endAngle, out[count++]);
    return count;
}

} // namespace JX
