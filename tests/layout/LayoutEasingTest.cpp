/*
 * Checks the easing curves by their hashed names at chosen points, that each curve starts at 0,
 * and the spline between its middle two points. The table shows lerp, unknown names and spline all
 * returning x unchanged. hard gives 0 at 0.99998 and 1 at 0.99999, and sin reaches 0.5 at x = 1/3,
 * as sin(π/6) does.
 */
#include "layout/LayoutEasing.h"
#include "core/NameHash.h"

#include <gtest/gtest.h>

using namespace JX;

TEST(LayoutEasing, ValuesAtKnownPoints)
{
    struct Case {
        const char* name;
        float x;
        float expected;
    } cases[] = {
        {"lerp", 0.3f, 0.3f},
        {"unknown", 0.3f, 0.3f},
        {"spline", 0.3f, 0.3f},
        {"sqr", 0.5f, 0.25f},
        {"sin", 1.0f, 1.0f},
        {"sin", 1.0f / 3.0f, 0.5f},
        {"sin2", 1.0f, 1.0f},
        {"sin2", 0.5f, 0.38268343f},
        {"cos", 0.0f, 0.0f},
        {"cos", 2.0f / 3.0f, 0.5f},
        {"cos2", 1.0f, 1.0f},
        {"cos2", 0.5f, 0.07612047f},
        {"wave", 0.25f, 0.14644661f},
        {"wave", 0.5f, 0.5f},
        {"wave", 0.75f, 0.85355339f},
        {"wave", 1.0f, 1.0f},
        {"waveinv", 0.25f, 0.35355339f},
        {"waveinv", 0.5f, 0.5f},
        {"waveinv", 0.75f, 0.64644661f},
        {"waveinv", 1.0f, 1.0f},
        {"hard", 0.5f, 0.0f},
        {"hard", 0.99998f, 0.0f},
        {"hard", 0.99999f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LayoutEase(nameHash(c.name), c.x), c.expected, 1e-6f) << c.name << " at " << c.x;
}

TEST(LayoutEasing, EveryCurveStartsAtZero)
{
    const char* names[] = {"lerp", "sqr", "sin", "sin2", "cos", "cos2", "wave", "waveinv", "hard"};
    for (const char* name : names)
        EXPECT_NEAR(LayoutEase(nameHash(name), 0.0f), 0.0f, 1e-7f) << name;
}

TEST(LayoutEasing, SplineRunsFromSecondToThirdPoint)
{
    // x outside 0 to 1 is held at the ends: -1 gives p1 (10) and 2 gives p2 (20).
    struct Case {
        float x;
        float expected;
    } cases[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.5f, 15.0f}, {1.0f, 20.0f}, {2.0f, 20.0f}};
    // Evenly spaced points give a straight line between p1 and p2.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LayoutSpline(5.0f, 10.0f, 20.0f, 25.0f, c.x), c.expected) << c.x;
    EXPECT_FLOAT_EQ(LayoutSpline(0.0f, 0.0f, 1.0f, 1.0f, 0.5f), 0.5f);
    // The outer points shape the curve: with p3 at 8, the middle dips to -0.5 although p1 and p2
    // are both 0.
    EXPECT_FLOAT_EQ(LayoutSpline(0.0f, 0.0f, 0.0f, 8.0f, 0.5f), -0.5f);
}
