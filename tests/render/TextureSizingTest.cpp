// Power-of-two sizes, padding, premultiplication, upscaling and downscaling of
// pictures on their way to the graphics card.
#include "ImageFiles.h"

#include "render/PowerOfTwo.h"
#include "render/PremultiplyAlpha.h"
#include "render/TextureSizing.h"

#include <gtest/gtest.h>

namespace {

TEST(TextureSizing, NextPowerOfTwo)
{
    const struct {
        uint32_t n, next;
        bool isPower;
    } cases[] = {{1, 1, true}, {2, 2, true}, {3, 4, false}, {200, 256, false}, {256, 256, true},
        {257, 512, false}, {300, 512, false}, {2100, 4096, false}, {0x80000000u, 0x80000000u, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(JX::nextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(JX::isPowerOfTwo(c.n), c.isPower) << c.n;
    }
    EXPECT_FALSE(JX::isPowerOfTwo(0));
}

TEST(TextureSizing, PadsOnlyWhatTheHardwareNeeds)
{
    struct Case {
        const char* name;
        int width, height;
        bool powerOfTwoNeeded, squareNeeded;
        int paddedWidth, paddedHeight; // 0: not padded
    };
    const Case cases[] = {
        {"non-power-of-two without support", 300, 200, true, false, 512, 256},
        {"mipmaps on non-square unsupported", 300, 200, true, true, 512, 512},
        {"square needed even with non-power-of-two support", 300, 200, false, true, 512, 512},
        {"everything supported", 300, 200, false, false, 0, 0},
        {"already powers of two", 256, 64, true, false, 0, 0},
        {"a power-of-two square", 128, 128, true, true, 0, 0},
        {"one side too tall", 64, 65, true, false, 64, 128},
    };
    for (const Case& c : cases) {
        JX::Image image = makeImage(c.width, c.height, [](int x, int y) {
            return Rgba {x % 256, y % 256, 1, 255};
        });
        JX::TexturePadding padding;
        ASSERT_TRUE(JX::padImage(image, c.powerOfTwoNeeded, c.squareNeeded, padding)) << c.name;
        EXPECT_EQ(padding.padded, c.paddedWidth != 0) << c.name;
        if (!padding.padded) {
            EXPECT_EQ(image.width, c.width) << c.name;
            EXPECT_FLOAT_EQ(padding.scaleX, 1.0f) << c.name;
            continue;
        }
        EXPECT_EQ(image.width, c.paddedWidth) << c.name;
        EXPECT_EQ(image.height, c.paddedHeight) << c.name;
        EXPECT_FLOAT_EQ(padding.scaleX, float(c.paddedWidth) / (float(c.width) - 0.5f)) << c.name;
        EXPECT_FLOAT_EQ(padding.scaleY, float(c.paddedHeight) / (float(c.height) - 0.5f)) << c.name;
        EXPECT_EQ(pixelOf(image, c.width - 1, c.height - 1),
            (Rgba {(c.width - 1) % 256, (c.height - 1) % 256, 1, 255}))
            << c.name;
        EXPECT_EQ(pixelOf(image, c.paddedWidth - 1, c.paddedHeight - 1), (Rgba {0, 0, 0, 0})) << c.name;
    }
}

TEST(TextureSizing, DownscalesOnlyLargePicturesByTheDivisor)
{
    struct Case {
        const char* name;
        int width, height, divisor;
        int smallerWidth, smallerHeight; // 0: no smaller copy
    };
    const Case cases[] = {
        {"one side below 128", 100, 400, 2, 0, 0},
        {"both at least 128", 256, 256, 2, 128, 128},
        {"integer division", 300, 129, 4, 75, 32},
        {"divisor 1", 256, 256, 1, 0, 0},
        {"divisor 0", 256, 256, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const JX::Image image = makeImage(c.width, c.height, [](int, int) { return Rgba {10, 20, 30, 40}; });
        JX::Image smaller;
        EXPECT_EQ(JX::downscaleImage(image, c.divisor, smaller), c.smallerWidth != 0) << c.name;
        EXPECT_EQ(smaller.width, c.smallerWidth) << c.name;
        EXPECT_EQ(smaller.height, c.smallerHeight) << c.name;
        if (!smaller.empty()) {
            EXPECT_EQ(pixelOf(smaller, 0, 0), (Rgba {10, 20, 30, 40})) << c.name;
        }
    }
}

TEST(TextureSizing, AMipLevelAveragesEachRowsPairAndThenTheRowsAsMesaDoes)
{
    struct Case {
        const char* name;
        uint8_t block[4]; // top left, top right, bottom left, bottom right
        uint8_t expected;
    };
    // The rounded mean of the four would give 0 and 1 for the first two.
    const Case cases[] = {
        {"the top pair rounded up before the rows", {1, 0, 0, 0}, 1},
        {"both steps rounded up", {5, 0, 0, 0}, 2},
        {"a bright texel among dark ones", {255, 0, 0, 0}, 64},
        {"all equal", {200, 200, 200, 200}, 200},
        {"full range", {255, 255, 255, 255}, 255},
    };
    for (const Case& c : cases) {
        std::unique_ptr<uint8_t[]> level;
        ASSERT_TRUE(JX::mipLevelOf(c.block, 2, 2, 1, 1, level)) << c.name;
        EXPECT_EQ(level[0], c.expected) << c.name;
    }
}

TEST(TextureSizing, AMipLevelOfSeveralStepsHalvesEachTimeInEveryChannel)
{
    // 4 x 4 RGBA: each channel a ramp of its own, so a mixed-up channel or row shows.
    uint8_t texels[4 * 4 * 4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                texels[(y * 4 + x) * 4 + c] = uint8_t(c * 60 + y * 10 + x);
    std::unique_ptr<uint8_t[]> one;
    ASSERT_TRUE(JX::mipLevelOf(texels, 4, 4, 4, 1, one));
    // Bottom right block of the alpha channel: 180 + (22, 23, 32, 33) -> (203 + 213 + 1) / 2.
    EXPECT_EQ(one[(1 * 2 + 1) * 4 + 3], 208);
    EXPECT_EQ(one[0], 6) << "red of the top left block: (1 + 11 + 1) / 2";
    std::unique_ptr<uint8_t[]> two;
    ASSERT_TRUE(JX::mipLevelOf(texels, 4, 4, 4, 2, two));
    for (int c = 0; c < 4; ++c) {
        const unsigned upper = (unsigned(one[c]) + one[4 + c] + 1) / 2;
        const unsigned lower = (unsigned(one[8 + c]) + one[12 + c] + 1) / 2;
        EXPECT_EQ(two[c], uint8_t((upper + lower + 1) / 2)) << "level 2 is level 1's level 1, channel " << c;
    }
}

TEST(TextureSizing, AMipLevelNeedsSidesItDividesEvenly)
{
    const uint8_t texels[6 * 4] = {};
    std::unique_ptr<uint8_t[]> level;
    EXPECT_TRUE(JX::mipLevelOf(texels, 6, 4, 1, 1, level));
    EXPECT_FALSE(JX::mipLevelOf(texels, 6, 4, 1, 2, level)) << "6 is not divisible by 4";
    EXPECT_FALSE(JX::mipLevelOf(texels, 3, 8, 1, 1, level)) << "an odd side";
    EXPECT_FALSE(JX::mipLevelOf(texels, 6, 4, 1, 0, level)) << "level 0 is the picture itself";
}

TEST(TextureSizing, UpscaleRepeatsPixels)
{
    JX::Image image = makeImage(16, 16, [](int x, int y) { return Rgba {x, y, 0, 255}; });
    ASSERT_TRUE(JX::upscaleImage(image, 2));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(pixelOf(image, 31, 30), (Rgba {15, 15, 0, 255}));
    EXPECT_EQ(pixelOf(image, 2, 3), (Rgba {1, 1, 0, 255}));

    JX::Image wide = makeImage(JX::maxImageSide, 1, [](int, int) { return Rgba {0, 0, 0, 0}; });
    EXPECT_FALSE(JX::upscaleImage(wide, 2)) << "beyond the size limit";
    EXPECT_EQ(wide.width, JX::maxImageSide);
}

TEST(TextureSizing, PremultipliesColourByAlpha)
{
    const struct {
        Rgba in, out;
    } cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}},
        {{10, 20, 30, 0}, {0, 0, 0, 0}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{255, 255, 255, 254}, {254, 254, 254, 254}},
        {{255, 0, 255, 1}, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        JX::Image image = makeImage(2, 1, [&](int, int) { return c.in; });
        JX::premultiplyAlpha(image.pixels.get(), image.pixelCount());
        EXPECT_EQ(pixelOf(image, 0, 0), c.out) << c.in;
        EXPECT_EQ(pixelOf(image, 1, 0), c.out) << c.in;
    }
}

} // namespace
