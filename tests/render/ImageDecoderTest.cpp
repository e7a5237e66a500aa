// The PNG, JPEG and DDS decoders on the small pictures of
// tools/make-image-fixtures.py, good and damaged.
#include "ImageFiles.h"

#include "data/FileData.h"
#include "render/ImageDecoder.h"

#include <gtest/gtest.h>

namespace {

// A pixel to check and the colour expected there.
struct Probe {
    int x, y;
    Rgba expected;
};

struct GoodCase {
    const char* file;
    // fileType is passed to decodeImage to choose the decoder.
    int fileType;
    int width, height;
    // The largest difference allowed per channel by near; 0 demands an exact match.
    int tolerance; // JPEG is lossy
    std::vector<Probe> probes;
};

// clear is transparent black, expected where a picture is fully transparent.
const Rgba red {255, 0, 0, 255}, green {0, 255, 0, 255}, blue {0, 0, 255, 255}, white {255, 255, 255, 255};
const Rgba clear {0, 0, 0, 0};

TEST(ImageDecoder, DecodesEveryKindOfGoodPicture)
{
    // The cases cover every PNG colour type, 16-bit grey read as 8 bits (white and 128), a palette
    // with a transparent entry, interlacing, JPEG within 3 steps, block-compressed DDS, and
    // uncompressed DDS. dxt1_6x6 is not a multiple of the 4-texel block, yet it is expected to
    // decode to exactly 6 × 6.
    const GoodCase cases[] = {
        {"rgba_3x2.png", JX::FileType_Png, 3, 2, 0,
            {{0, 0, red}, {1, 0, green}, {2, 0, blue}, {0, 1, white}, {1, 1, {128, 128, 128, 128}},
                {2, 1, clear}}},
        {"rgb_3x2.png", JX::FileType_Png, 3, 2, 0,
            {{2, 0, blue}, {1, 1, {128, 128, 128, 255}}, {2, 1, {0, 0, 0, 255}}}},
        {"gray_2x2.png", JX::FileType_Png, 2, 2, 0,
            {{0, 0, {0, 0, 0, 255}}, {1, 0, white}, {0, 1, {64, 64, 64, 255}}}},
        {"gray16_2x1.png", JX::FileType_Png, 2, 1, 0, {{0, 0, white}, {1, 0, {128, 128, 128, 255}}}},
        {"gray_alpha_2x1.png", JX::FileType_Png, 2, 1, 0,
            {{0, 0, {200, 200, 200, 255}}, {1, 0, {100, 100, 100, 0}}}},
        {"palette2_4x1.png", JX::FileType_Png, 4, 1, 0,
            {{0, 0, red}, {1, 0, green}, {2, 0, blue}, {3, 0, {9, 9, 9, 0}}}},
        {"interlaced_5x5.png", JX::FileType_Png, 5, 5, 0,
            {{0, 0, {0, 0, 255, 255}}, {4, 4, {200, 200, 95, 255}}, {3, 1, {150, 50, 135, 255}},
                {1, 2, {50, 100, 215, 255}}}},
        {"rgb_16x8.jpg", JX::FileType_Jpeg, 16, 8, 3,
            {{0, 0, red}, {7, 7, red}, {8, 0, blue}, {15, 7, blue}}},
        {"rgb_8x16.jpg", JX::FileType_Jpeg, 8, 16, 3, {{3, 3, white}, {4, 12, {128, 128, 128, 255}}}},
        // Rows: colour 0, colour 1, 2/3 + 1/3 mix, 1/3 + 2/3 mix.
        {"dxt1_4x4.dds", JX::FileType_Dds, 4, 4, 0,
            {{0, 0, red}, {3, 1, blue}, {1, 2, {170, 0, 85, 255}}, {2, 3, {85, 0, 170, 255}}}},
        {"dxt1_linear_size_4x4.dds", JX::FileType_Dds, 4, 4, 0, {{0, 0, red}, {3, 1, blue}}},
        // Three-colour mode with alpha: half mix, then transparent black.
        {"dxt1_alpha_4x4.dds", JX::FileType_Dds, 4, 4, 0,
            {{0, 0, blue}, {0, 1, red}, {0, 2, {127, 0, 127, 255}}, {3, 3, clear}}},
        {"dxt3_4x4.dds", JX::FileType_Dds, 4, 4, 0,
            {{0, 0, {255, 0, 0, 0}}, {1, 0, {255, 0, 0, 17}}, {3, 3, {85, 0, 170, 255}}}},
        // Alpha steps 255, 0, then (6 × 255 + 3) / 7 = 219 ... (1 × 255 + 3) / 7 = 36.
        {"dxt5_8x4.dds", JX::FileType_Dds, 8, 4, 0,
            {{0, 0, red}, {1, 0, {255, 0, 0, 0}}, {2, 0, {255, 0, 0, 219}}, {3, 1, {0, 0, 255, 36}},
                {6, 0, {255, 0, 0, 219}}}},
        {"dxt1_6x6.dds", JX::FileType_Dds, 6, 6, 0,
            {{3, 3, red}, {4, 0, blue}, {0, 5, green}, {5, 5, white}}},
        {"rgb24_2x2.dds", JX::FileType_Dds, 2, 2, 0,
            {{0, 0, red}, {1, 0, green}, {0, 1, blue}, {1, 1, {9, 9, 9, 255}}}},
        {"rgba32_2x1.dds", JX::FileType_Dds, 2, 1, 0, {{0, 0, {10, 20, 30, 40}}, {1, 0, {50, 60, 70, 80}}}},
    };
    for (const GoodCase& c : cases) {
        const Bytes bytes = readFixture(c.file);
        // An empty read means the fixture file could not be read, and the case stops there.
        ASSERT_FALSE(bytes.empty()) << c.file;
        JX::Image image;
        // ASSERT, because size and pixel checks on a failed decode would mean nothing.
        ASSERT_TRUE(JX::decodeImage(c.fileType, bytes.data(), bytes.size(), image)) << c.file;
        EXPECT_EQ(image.width, c.width) << c.file;
        EXPECT_EQ(image.height, c.height) << c.file;
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(near(pixelOf(image, probe.x, probe.y), probe.expected, c.tolerance))
                << c.file << " at " << probe.x << "," << probe.y << ": " << pixelOf(image, probe.x, probe.y)
                << " instead of " << probe.expected;
    }
}

TEST(ImageDecoder, RejectsDamagedPicturesAndLeavesTheTargetAlone)
{
    // Each file must fail with the type given. The list includes good files named with the wrong
    // type and with FileType_Other.
    const struct {
        const char* file;
        int fileType;
    } cases[] = {
        {"truncated.png", JX::FileType_Png},
        {"bad_magic.png", JX::FileType_Png},
        {"header_only.png", JX::FileType_Png},
        {"huge.png", JX::FileType_Png},
        {"bad_crc.png", JX::FileType_Png},
        {"gray_8x8.jpg", JX::FileType_Jpeg},
        {"truncated.jpg", JX::FileType_Jpeg},
        {"bad_magic.jpg", JX::FileType_Jpeg},
        {"header_only.jpg", JX::FileType_Jpeg},
        {"huge.jpg", JX::FileType_Jpeg},
        {"truncated.dds", JX::FileType_Dds},
        {"header_only.dds", JX::FileType_Dds},
        {"huge.dds", JX::FileType_Dds},
        {"unknown_fourcc.dds", JX::FileType_Dds},
        {"rgba_3x2.png", JX::FileType_Jpeg},
        {"rgb_16x8.jpg", JX::FileType_Png},
        {"rgba_3x2.png", JX::FileType_Other},
    };
    for (const auto& c : cases) {
        const Bytes bytes = readFixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        // A 1 × 1 image filled with {1, 2, 3, 4} shows whether a failed decode wrote anything into
        // it.
        JX::Image image = makeImage(1, 1, [](int, int) { return Rgba {1, 2, 3, 4}; });
        EXPECT_FALSE(JX::decodeImage(c.fileType, bytes.data(), bytes.size(), image)) << c.file;
        // ASSERT, because reading pixel (0, 0) is only checked once the size is unchanged.
        ASSERT_EQ(image.width, 1) << c.file;
        EXPECT_EQ(pixelOf(image, 0, 0), (Rgba {1, 2, 3, 4})) << c.file;
    }
}

TEST(ImageDecoder, EmptyInputFailsForEveryKind)
{
    const uint8_t byte = 0;
    // Zero length fails for every type, both with a null pointer and with a valid one, and the
    // image stays empty.
    for (int type : {JX::FileType_Png, JX::FileType_Jpeg, JX::FileType_Dds}) {
        JX::Image image;
        EXPECT_FALSE(JX::decodeImage(type, nullptr, 0, image)) << type;
        EXPECT_FALSE(JX::decodeImage(type, &byte, 0, image)) << type;
        EXPECT_TRUE(image.empty());
    }
}

} // namespace
