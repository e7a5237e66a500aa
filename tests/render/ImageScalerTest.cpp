// The three image scalers: doubling and nearest samples, box averaging, and
// the crop that pads an image and leaves its texture-coordinate scale behind.
#include "ImageFiles.h"

#include "render/ImageScaler.h"

#include <gtest/gtest.h>

namespace {

// Every pixel different: red = x, green = y.
JX::Image gradient(int width, int height)
{
    return makeImage(width, height, [](int x, int y) { return Rgba {x, y, 7, 255}; });
}

TEST(ImageScaler, SimpleDoublesEachPixelIntoATwoByTwoBlock)
{
    const JX::Image source = gradient(3, 2);
    JX::Image target;
    JX::ImageScaler_Simple simple;
    ASSERT_TRUE(simple.scale(target, 6, 4, source));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixelOf(target, x, y), pixelOf(source, x / 2, y / 2)) << x << "," << y;
}

TEST(ImageScaler, SimpleTakesNearestSamplesClampedToTheLastPixel)
{
    struct Case {
        const char* name;
        int sourceWidth, targetWidth;
        std::vector<int> columns; // source column of each target column
    };
    const Case cases[] = {
        // Ratio 4/3: trunc(x × 1.333 + 0.5).
        {"shrink 4 to 3", 4, 3, {0, 1, 3}},
        // Ratio 3/5 = 0.6: trunc(x × 0.6 + 0.5) = 0, 1, 1, 2, 2.
        {"grow 3 to 5", 3, 5, {0, 1, 1, 2, 2}},
        // Ratio 2/5 = 0.4: the last, trunc(4 × 0.4 + 0.5) = 2, is clamped to 1.
        {"grow 2 to 5 clamps", 2, 5, {0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const JX::Image source = gradient(c.sourceWidth, 1);
        JX::Image target;
        JX::ImageScaler_Simple simple;
        ASSERT_TRUE(simple.scale(target, c.targetWidth, 1, source)) << c.name;
        for (int x = 0; x < c.targetWidth; ++x)
            EXPECT_EQ(pixelOf(target, x, 0).r, c.columns[size_t(x)]) << c.name << " column " << x;
    }
}

TEST(ImageScaler, BoxAverageIncludesTheNearestSampleOnceMore)
{
    // 4 × 4 with red = 10 × x: halving averages a 2 × 2 box plus the nearest sample.
    const JX::Image source = makeImage(4, 4, [](int x, int y) { return Rgba {10 * x, 20 * y, 0, 255}; });
    JX::Image target;
    JX::ImageScaler_BoxAvg box;
    ASSERT_TRUE(box.scale(target, 2, 2, source));
    // Pixel (0, 0): box columns 0..1 rows 0..1 (red 0, 10, 0, 10) plus sample (0, 0): 20 / 5 = 4.
    EXPECT_EQ(pixelOf(target, 0, 0), (Rgba {4, 8, 0, 255}));
    // Pixel (1, 1): the box starts at trunc(1 × 2 + 0.5) = 2: red 20, 30, 20, 30 plus 20 = 120 / 5.
    EXPECT_EQ(pixelOf(target, 1, 1), (Rgba {24, 48, 0, 255}));
}

TEST(ImageScaler, BoxAverageClipsTheBoxAtTheEdges)
{
    // 3 → 1: box width trunc(3 + 0.5) = 3, starting at column 0; 1 row high, clipped to 1 row.
    const JX::Image source = makeImage(3, 1, [](int x, int) { return Rgba {30 * x, 0, 0, 90}; });
    JX::Image target;
    JX::ImageScaler_BoxAvg box;
    ASSERT_TRUE(box.scale(target, 1, 1, source));
    // (0 + 30 + 60) + sample 0 over 4 pixels.
    EXPECT_EQ(pixelOf(target, 0, 0), (Rgba {22, 0, 0, 90}));
}

TEST(ImageScaler, CropPadsWithTransparentBlackAndMapsOneOntoTheLastTexelCentre)
{
    const JX::Image source = gradient(3, 2);
    JX::Image target;
    JX::ImageScaler_Crop crop;
    ASSERT_TRUE(crop.scale(target, 4, 4, source));
    EXPECT_EQ(pixelOf(target, 2, 1), pixelOf(source, 2, 1));
    EXPECT_EQ(pixelOf(target, 3, 0), (Rgba {0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(target, 0, 2), (Rgba {0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(crop.ratioX(), 4.0f / 2.5f);
    EXPECT_FLOAT_EQ(crop.ratioY(), 4.0f / 1.5f);
}

TEST(ImageScaler, RefusesEmptyInputAndKeepsNoBufferOnFailure)
{
    JX::ImageScaler_Simple simple;
    JX::Image empty, target;
    EXPECT_FALSE(simple.scale(target, 2, 2, empty)) << "no source";
    const JX::Image source = gradient(2, 2);
    EXPECT_FALSE(simple.scale(target, 0, 2, source)) << "no destination pixels";
    EXPECT_TRUE(target.empty());
    JX::Image wrongSize = gradient(3, 3);
    EXPECT_FALSE(simple.scale(wrongSize, 2, 2, source)) << "a given buffer must have the size";
    EXPECT_FALSE(simple.scale(target, JX::maxImageSide + 1, 1, source)) << "over the size limit";
    EXPECT_TRUE(target.empty());
}

TEST(ImageScaler, WritesIntoAGivenBufferOfTheRightSize)
{
    const JX::Image source = gradient(2, 2);
    JX::Image target = gradient(4, 4);
    const uint8_t* buffer = target.pixels.get();
    JX::ImageScaler_Simple simple;
    ASSERT_TRUE(simple.scale(target, 4, 4, source));
    EXPECT_EQ(target.pixels.get(), buffer);
    EXPECT_EQ(pixelOf(target, 3, 3), pixelOf(source, 1, 1));
}

} // namespace
