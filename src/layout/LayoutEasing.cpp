/*
 * Evaluates the key-interpolation easing curves, chosen by name hash, and one Catmull-Rom segment
 * between two key values. Both functions are plain float arithmetic and keep no state.
 */
#include "layout/LayoutEasing.h"

#include <cmath>

namespace JX {

namespace {

// The curves are defined with these float values of pi / 2 and pi.
constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;

} // namespace

float LayoutEase(uint32_t interpolation, float x)
{
    // Each case label is a compile-time hash, so "lerp", "spline" and any unlisted name fall to
    // the default and return x unchanged. Example: "sqr" at x = 0.5 gives 0.25.
    switch (interpolation) {
    case nameHash("sqr"):
        return x * x;
    case nameHash("sin"):
        return std::sin(x * halfPi);
    case nameHash("sin2"):
        return std::sin(x * x * halfPi);
    case nameHash("cos"):
        return 1.0f - std::cos(x * halfPi);
    case nameHash("cos2"):
        return 1.0f - std::cos(x * x * halfPi);
    case nameHash("wave"):
        // At x = 0.5 both halves give 0.5, so the curve is continuous where the cosine ease-in
        // meets the sine ease-out.
        return x <= 0.5f ? (1.0f - std::cos(x * pi)) * 0.5f : std::sin(pi * (x - 0.5f)) * 0.5f + 0.5f;
    case nameHash("waveinv"):
        return x <= 0.5f ? std::sin(x * pi) * 0.5f : 1.0f - std::sin((1.0f - x) * pi) * 0.5f;
    case nameHash("hard"):
        // Holds 0 until x reaches 0.99999, so the value snaps to the next key only at the very end
        // of the step.
        return x < 0.99999f ? 0.0f : 1.0f;
    default:
        return x;
    }
}

float LayoutSpline(float p0, float p1, float p2, float p3, float x)
{
    // Outside 0..1 the ends are held, not extrapolated. With p0..p3 = 0, 0, 1, 1 and x = 0.5 the
    // polynomial gives 0.5 * (0.5 + 0.75 - 0.25) = 0.5.
    if (x <= 0.0f)
        return p1;
    if (x >= 1.0f)
        return p2;
    const float x2 = x * x;
    const float x3 = x2 * x;
    return 0.5f
        * (2.0f * p1 + (p2 - p0) * x + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * x2
            + (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * x3);
}

} // namespace JX
