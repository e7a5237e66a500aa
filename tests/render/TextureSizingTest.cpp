// Power-of-two sizes, padding, premultiplication, upscaling and downscaling of
// pictures on their way to the graphics card.
#include "ImageFiles.h"

#include "render/PowerOfTwo.h"
#include "render/PremultiplyAlpha.h"
#include "render/TextureSizing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TextureSizing, NextPowerOfTwo)
{
    // Each case pairs a number with the power of two it rounds up to and whether it already is
    // one; 0x80000000u is the largest 32-bit power and must map to itself.
    const struct {
        uint32_t n, next;
        bool isPower;
    } cases[] = {{1, 1, true}, {2, 2, true}, {3, 4, false}, {200, 256, false}, {256, 256, true},
        {257, 512, false}, {300, 512, false}, {2100, 4096, false}, {0x80000000u, 0x80000000u, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(JX::nextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(JX::isPowerOfTwo(c.n), c.isPower) << c.n;
    }
    // Zero is checked only with isPowerOfTwo, which must answer false.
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
    // With powers of two needed, each side rounds up on its own (300 x 200 becomes 512 x 256). A
    // square need makes both sides the larger rounded side (512 x 512), even where
    // non-power-of-two sides are supported. A 64 x 65 picture pads only its height, to 128.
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
        // Each pixel's colour encodes its position, so the original corner can be found unchanged
        // after padding.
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
        // The coordinate scale is the padded side over the original side less half a texel: 512 /
        // (300 - 0.5) ≈ 1.7095 for the first case.
        EXPECT_FLOAT_EQ(padding.scaleX, float(c.paddedWidth) / (float(c.width) - 0.5f)) << c.name;
        EXPECT_FLOAT_EQ(padding.scaleY, float(c.paddedHeight) / (float(c.height) - 0.5f)) << c.name;
        EXPECT_EQ(pixelOf(image, c.width - 1, c.height - 1),
            (Rgba {(c.width - 1) % 256, (c.height - 1) % 256, 1, 255}))
            << c.name;
        // The added area is transparent black.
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
    // A smaller copy is made only when both sides are at least 128 and the divisor is above 1.
    // Sides divide as integers, so 300 x 129 divided by 4 gives 75 x 32.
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
        // The return value tells whether a copy was made; without one, smaller stays empty, with
        // width and height 0.
        EXPECT_EQ(JX::downscaleImage(image, c.divisor, smaller), c.smallerWidth != 0) << c.name;
        EXPECT_EQ(smaller.width, c.smallerWidth) << c.name;
        EXPECT_EQ(smaller.height, c.smallerHeight) << c.name;
        if (!smaller.empty()) {
            // The picture is a single colour, so the copy's first pixel must still be that colour.
            EXPECT_EQ(pixelOf(smaller, 0, 0), (Rgba {10, 20, 30, 40})) << c.name;
        }
    }
}

TEST(TextureSizing, APictureThatLeavesOutLevelsKeepsItsChainFromThatLevel)
{
    struct Case {
        const char* name;
        int leaveOut;
        bool squareNeeded; // pads the 16 x 8 picture
        int expectedLevel;
        int expectedWidth;
        int expectedCount;
    };
    // A 16 x 8 picture has the chain 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1: five levels. Leaving out
    // n levels starts at level n with 5 - n levels left, and a count past the end stops at the 1 x
    // 1 level. A picture padded to 16 x 16 leaves nothing out.
    const Case cases[] = {
        {"nothing left out", 0, false, 0, 16, 5},
        {"one level", 1, false, 1, 8, 4},
        {"two levels", 2, false, 2, 4, 3},
        {"more than there are: the last", 9, false, 4, 1, 1},
        {"a padded picture keeps every level", 1, true, 0, 16, 5},
    };
    const auto paint = [](int x, int y) { return Rgba {x * 16, y * 30, (x * y) % 256, 200}; };
    JX::Image whole = makeImage(16, 8, paint);
    JX::MipChain reference;
    ASSERT_TRUE(reference.build(whole, true));
    for (const Case& c : cases) {
        JX::Image image = makeImage(16, 8, paint);
        JX::TextureShape shape;
        shape.mipmaps = true;
        shape.squareNeeded = c.squareNeeded;
        shape.leaveOut = c.leaveOut;
        JX::PreparedPicture picture;
        ASSERT_TRUE(JX::shapePicture(image, shape, picture)) << c.name;
        EXPECT_EQ(picture.level, c.expectedLevel) << c.name;
        EXPECT_EQ(picture.levels.levelCount(), c.expectedCount) << c.name;
        const JX::MipLevel& finest = picture.levels.level(0);
        EXPECT_EQ(finest.width, c.expectedWidth) << c.name;
        // A padded picture's levels hold the padding, so they cannot match the unpadded reference;
        // only its level and sizes are compared.
        if (c.squareNeeded)
            continue;
        const JX::MipLevel& same = reference.level(c.expectedLevel);
        // The finest kept level must equal, byte for byte over width × height × 4 RGBA bytes, the
        // same level of the chain built from the whole picture.
        EXPECT_TRUE(std::equal(finest.texels, finest.texels + size_t(finest.width) * finest.height * 4, same.texels))
            << c.name << ": the level the whole picture's chain has";
    }
}

TEST(TextureSizing, UpscaleRepeatsPixels)
{
    JX::Image image = makeImage(16, 16, [](int x, int y) { return Rgba {x, y, 0, 255}; });
    // Factor 2 repeats each pixel as a 2 x 2 block, so output pixel (31, 30) comes from (15, 15)
    // and (2, 3) comes from (1, 1).
    ASSERT_TRUE(JX::upscaleImage(image, 2));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(pixelOf(image, 31, 30), (Rgba {15, 15, 0, 255}));
    EXPECT_EQ(pixelOf(image, 2, 3), (Rgba {1, 1, 0, 255}));

    // A picture already maxImageSide wide would double past the limit, so upscaling refuses and
    // leaves the width as it was.
    JX::Image wide = makeImage(JX::maxImageSide, 1, [](int, int) { return Rgba {0, 0, 0, 0}; });
    EXPECT_FALSE(JX::upscaleImage(wide, 2)) << "beyond the size limit";
    EXPECT_EQ(wide.width, JX::maxImageSide);
}

TEST(TextureSizing, PremultipliesColourByAlpha)
{
    // Colour channels are scaled by alpha / 255: 200 × 128 / 255 ≈ 100.4 gives 100, and 255 × 254
    // / 255 gives 254. Alpha 0 clears the colour, and alpha 255 leaves it as it is.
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
        // Both pixels get the same input, which checks that every counted pixel is converted, not
        // only the first.
        JX::Image image = makeImage(2, 1, [&](int, int) { return c.in; });
        JX::premultiplyAlpha(image.pixels.get(), image.pixelCount());
        EXPECT_EQ(pixelOf(image, 0, 0), c.out) << c.in;
        EXPECT_EQ(pixelOf(image, 1, 0), c.out) << c.in;
    }
}

} // namespace
