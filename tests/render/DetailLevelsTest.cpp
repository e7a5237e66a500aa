// The levels a picture may leave out for a window, and the draws that would want one it left
// out: trilinear draws mix the two levels around the level of detail, the others take the
// nearest one.
#include "render/DetailLevels.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using JX::DetailLevels;
using Sampling = JX::DetailLevels::Sampling;

// Each case asks droppable how many of the finest levels a width × height picture may leave out,
// given the fitted window, the largest scale any draw uses and the sampling.
TEST(DetailLevelsTest, TheWindowAndTheLargestScaleGiveTheLevelsAPictureMayLeaveOut)
{
    struct Case {
        const char* name;
        int fittedWidth;
        int fittedHeight;
        float largestScale;
        Sampling sampling;
        int width;
        int height;
        int expected;
    };
    // 1920 × 1080 keeps every level and 960 × 640 drops level 0. The count is also capped by exact
    // halving: 234 × 346 halves once to the odd 117, so one level even in a quarter window, and an
    // odd side of 1921 keeps every level.
    const Case cases[] = {
        {"half the made size: level 0 goes", 960, 640, 1.0f, Sampling::Blended, 1920, 1440, 1},
        {"the smaller side decides", 960, 540, 1.0f, Sampling::Blended, 1920, 1440, 1},
        {"a window a hair under half: level 0 goes", 959, 640, 1.0f, Sampling::Blended, 1920, 1440, 1},
        {"a window a hair over half: a trilinear draw still mixes level 0", 962, 640, 1.0f, Sampling::Blended, 1920,
            1440, 0},
        {"the made size keeps every level", 1920, 1080, 1.0f, Sampling::Blended, 1920, 1440, 0},
        {"a larger window keeps every level", 2560, 1440, 1.0f, Sampling::Blended, 1920, 1440, 0},
        {"two thirds: trilinear mixes level 0", 1280, 720, 1.0f, Sampling::Blended, 1920, 1440, 0},
        {"two thirds: the nearest level is level 1", 1280, 720, 1.0f, Sampling::Nearest, 1024, 2048, 1},
        {"drawn at 0.75: two thirds of the window drops a level", 1280, 720, 0.75f, Sampling::Blended, 422, 606, 1},
        {"a pop to 1.2 keeps level 0 at half the window", 960, 640, 1.2f, Sampling::Blended, 384, 132, 0},
        {"a quarter of the window: two levels", 480, 270, 1.0f, Sampling::Blended, 1920, 1440, 2},
        {"an odd side keeps every level", 960, 640, 1.0f, Sampling::Blended, 1921, 1440, 0},
        {"a side divisible by 2 only: one level", 480, 270, 1.0f, Sampling::Blended, 234, 346, 1},
        {"no declared scale: every level", 960, 640, 0.0f, Sampling::Blended, 1920, 1440, 0},
        {"no window yet: every level", 0, 0, 1.0f, Sampling::Blended, 1920, 1440, 0},
        {"a tiny window leaves out no more than the cap", 16, 9, 1.0f, Sampling::Blended, 4096, 4096,
            DetailLevels::maxDropped},
    };
    // A zero largest scale or a 0 × 0 window gives 0, dropping nothing until both are known; no
    // result exceeds DetailLevels::maxDropped.
    for (const Case& c : cases)
        EXPECT_EQ(DetailLevels::droppable(c.fittedWidth, c.fittedHeight, c.largestScale, c.sampling, c.width, c.height),
            c.expected)
            << c.name;
}

TEST(DetailLevelsTest, ADrawWantsADroppedLevelOnlyWhereItSamplesOne)
{
    // texelsPerPixel is how many picture texels one screen pixel covers, and firstLevel is the
    // first level kept, so 0 means nothing was dropped.
    struct Case {
        const char* name;
        float texelsPerPixel;
        int firstLevel;
        Sampling sampling;
        bool expected;
    };
    // The nearest cases put the switch to the next level at √2 and 2√2 texels per pixel: 1.414
    // still takes level 0, 1.5 takes level 1, 2.8 takes level 1 and 3 takes level 2.
    const Case cases[] = {
        {"nothing dropped", 0.5f, 0, Sampling::Blended, false},
        {"magnified over a dropped level 0", 1.0f, 1, Sampling::Blended, true},
        {"trilinear at 1.5 mixes level 0", 1.5f, 1, Sampling::Blended, true},
        {"trilinear at exactly 2 samples level 1 alone", 2.0f, 1, Sampling::Blended, false},
        {"trilinear at 1.999: level 0 weighs nothing a pixel shows", 1.999f, 1, Sampling::Blended, false},
        {"trilinear at 1.99 weighs level 0", 1.99f, 1, Sampling::Blended, true},
        {"trilinear at 3.9 mixes level 1 into two dropped levels", 3.9f, 2, Sampling::Blended, true},
        {"nearest at 1.5 takes level 1", 1.5f, 1, Sampling::Nearest, false},
        {"nearest just under the root of 2 takes level 0", 1.414f, 1, Sampling::Nearest, true},
        {"nearest at 3 takes level 2", 3.0f, 2, Sampling::Nearest, false},
        {"nearest at 2.8 takes level 1", 2.8f, 2, Sampling::Nearest, true},
        {"an edge-on draw (infinite) samples the coarsest", std::numeric_limits<float>::infinity(), 2, Sampling::Blended, false},
    };
    // The trilinear cases blend the levels around log2 of the ratio: 1.5 mixes level 0 into level
    // 1, exactly 2 lands on level 1 alone, and 3.9 still touches level 1 when two levels are gone.
    for (const Case& c : cases)
        EXPECT_EQ(DetailLevels::wantsDropped(c.texelsPerPixel, c.firstLevel, c.sampling), c.expected) << c.name;
}

} // namespace
