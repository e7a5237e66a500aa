// The mipmap levels made on the processor: their sizes down to 1 × 1, and their texels for
// small pictures worked out by hand (halving rounds a half up, odd sides sample between texels
// with 8-bit weights).
#include "render/MipChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// build takes the texels as an owned array, so each case hands it a fresh heap copy and keeps the
// vector for comparing level 0 afterwards.
std::unique_ptr<uint8_t[]> copyOf(const std::vector<uint8_t>& texels)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[texels.size()]);
    std::memcpy(copy.get(), texels.data(), texels.size());
    return copy;
}

// Copies width × height × channels bytes out of a level; each side is widened to size_t before the
// product so the multiplication cannot overflow int.
std::vector<uint8_t> texelsOf(const JX::MipLevel& level, int channels)
{
    return {level.texels, level.texels + size_t(level.width) * size_t(level.height) * size_t(channels)};
}

// Each level halves both sides, rounding down but never below 1, until 1 × 1; for example 7 × 3
// gives 3 × 1, then 1 × 1, and 1 × 5 gives 1 × 2, then 1 × 1.
TEST(MipChain, LevelsHalveDownToOneByOne)
{
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {256, 128, {{256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
        {7, 3, {{7, 3}, {3, 1}, {1, 1}}},
        {1, 5, {{1, 5}, {1, 2}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        JX::MipChain chain;
        // Zeroed texels are enough here, since only level sizes and byte counts are checked.
        ASSERT_TRUE(chain.build(copyOf(std::vector<uint8_t>(size_t(c.width) * size_t(c.height) * 4)), c.width,
            c.height, 4, true));
        ASSERT_EQ(chain.levelCount(), int(c.sizes.size())) << c.width << "x" << c.height;
        // levelCountOf must predict the count from the two sides alone, agreeing with what build
        // made.
        EXPECT_EQ(JX::MipChain::levelCountOf(c.width, c.height), chain.levelCount());
        size_t bytes = 0;
        for (int i = 0; i < chain.levelCount(); ++i) {
            EXPECT_EQ(std::make_pair(chain.level(i).width, chain.level(i).height), c.sizes[size_t(i)])
                << c.width << "x" << c.height << " level " << i;
            // byteCount sums all levels: the 7 × 3 case gives 84 + 12 + 4 = 100 bytes.
            bytes += size_t(c.sizes[size_t(i)].first) * size_t(c.sizes[size_t(i)].second) * 4;
        }
        EXPECT_EQ(chain.byteCount(), bytes);
    }
}

TEST(MipChain, SmallerLevelsSampleTheLevelAbove)
{
    struct Case {
        const char* name;
        int width, height, channels;
        std::vector<uint8_t> texels;
        std::vector<std::vector<uint8_t>> smaller; // levels 1, 2, …
    };
    // In the channels case each channel is reduced on its own: the last channel's rows 10, 20 and
    // 30, 40 halve to 15 and 35, then to 25.
    const Case cases[] = {
        // Each pair is lerped at half weight, a half rounded up: (0, 1) gives 1, (1, 0) gives 1
        // as well, where a plain 2 × 2 average would give 0.
        {"halving rounds halves up", 2, 2, 1, {0, 1, 0, 0}, {{1}}},
        {"halving rows, then between them", 2, 2, 1, {255, 0, 0, 0}, {{64}}},
        {"channels stay apart", 2, 2, 4, {0, 255, 1, 10, 1, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40}, {{1, 64, 1, 25}}},
        // 7 to 3: texel centres at 1/6, 1/2 and 5/6 of the row, 0.5 texels back: 0 + 171/256,
        // texel 3 exactly, 5 + 85/256; then 3 to 1 takes the middle texel.
        {"an odd row samples between texels", 7, 1, 1, {0, 60, 120, 180, 240, 200, 100}, {{40, 180, 167}, {180}}},
        // 5 to 2: at 0 + 192/256 and 3 + 64/256; 2 to 1 halves.
        {"an odd column the same way", 1, 5, 1, {10, 20, 30, 40, 50}, {{18, 43}, {31}}},
        {"a side of one keeps its texel", 3, 1, 4, {9, 9, 9, 9, 7, 6, 5, 4, 1, 1, 1, 1}, {{7, 6, 5, 4}}},
    };
    // The column case also checks the last step: 18 and 43 halve to 30.5, rounded up to 31. The 3
    // × 1 case keeps the middle texel, as 3 to 1 does in the odd-row case.
    for (const Case& c : cases) {
        JX::MipChain chain;
        ASSERT_TRUE(chain.build(copyOf(c.texels), c.width, c.height, c.channels, true)) << c.name;
        // The level count is the picture plus one per listed smaller level.
        ASSERT_EQ(chain.levelCount(), int(c.smaller.size()) + 1) << c.name;
        EXPECT_EQ(texelsOf(chain.level(0), c.channels), c.texels) << c.name << ": level 0 is the picture";
        for (size_t i = 0; i < c.smaller.size(); ++i)
            EXPECT_EQ(texelsOf(chain.level(int(i) + 1), c.channels), c.smaller[i]) << c.name << " level " << i + 1;
    }
}

// With mipmaps off, only level 0 is made, and byteCount is that picture alone: 64 × 32 × 4 = 8192
// bytes.
TEST(MipChain, WithoutMipmapsOnlyThePicture)
{
    JX::MipChain chain;
    ASSERT_TRUE(chain.build(copyOf(std::vector<uint8_t>(64 * 32 * 4, 7)), 64, 32, 4, false));
    EXPECT_EQ(chain.levelCount(), 1);
    EXPECT_EQ(chain.byteCount(), size_t(64 * 32 * 4));
}

// Each refused build must also leave the chain empty. Three channels, a zero side and a side past
// maxImageSide are rejected.
TEST(MipChain, RefusesWhatItCannotHold)
{
    struct Case {
        const char* name;
        int width, height, channels;
    };
    const Case cases[] = {
        {"three channels", 2, 2, 3},
        {"no texels", 0, 4, 4},
        {"wider than any picture", JX::maxImageSide + 1, 1, 1},
    };
    for (const Case& c : cases) {
        JX::MipChain chain;
        EXPECT_FALSE(chain.build(copyOf(std::vector<uint8_t>(64)), c.width, c.height, c.channels, true)) << c.name;
        EXPECT_TRUE(chain.empty()) << c.name;
    }
    JX::MipChain chain;
    // A null texel array is refused too, even with valid sides and channels.
    EXPECT_FALSE(chain.build(nullptr, 2, 2, 4, true)) << "no texels at all";
}

} // namespace
