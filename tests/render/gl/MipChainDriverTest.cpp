// The mipmap levels made on the processor against the levels Mesa's software renderer
// generates itself from the same random picture: equal texel for texel wherever a side halves
// or the sample positions round alike, and at most one step apart in a few texels elsewhere.
#include "DrawingWindowTest.h"

#include "render/MipChain.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

class MipChainDriverTest : public DrawingWindowTest {
protected:
    struct Difference {
        size_t texels = 0; // bytes that differ, over all smaller levels
        int largestStep = 0;
        size_t compared = 0;
    };

    // Uploads a random picture with the driver's own mipmap generation, builds the chain from
    // the same texels and compares every smaller level.
    static Difference compare(int width, int height, int channels, unsigned seed)
    {
        const size_t size = size_t(width) * size_t(height) * size_t(channels);
        std::unique_ptr<uint8_t[]> texels(new uint8_t[size]);
        std::mt19937 random(seed);
        for (size_t i = 0; i < size; ++i)
            texels[i] = uint8_t(random() >> 24);
        const GLenum format = channels == 4 ? GL_RGBA : GL_ALPHA;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels.get());

        JX::MipChain chain;
        Difference difference;
        EXPECT_TRUE(chain.build(std::move(texels), width, height, channels, true));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int i = 1; i < chain.levelCount(); ++i) {
            const JX::MipLevel& level = chain.level(i);
            const size_t bytes = size_t(level.width) * size_t(level.height) * size_t(channels);
            std::unique_ptr<uint8_t[]> generated(new uint8_t[bytes]);
            glGetTexImage(GL_TEXTURE_2D, i, format, GL_UNSIGNED_BYTE, generated.get());
            for (size_t b = 0; b < bytes; ++b) {
                const int step = std::abs(int(generated[b]) - int(level.texels[b]));
                difference.texels += step != 0 ? 1 : 0;
                difference.largestStep = std::max(difference.largestStep, step);
            }
            difference.compared += bytes;
        }
        glDeleteTextures(1, &name);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return difference;
    }
};

TEST_F(MipChainDriverTest, LevelsEqualTheDriversOwn)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(64, 64));
    struct Case {
        int width, height;
    };
    // Power-of-two sides, sides that halve a few times before they turn odd, the full-window
    // felt's size, and small odd sides.
    const Case cases[] = {{256, 128}, {258, 130}, {1920, 1440}, {1, 5}, {7, 3}, {5, 1}, {13, 11}, {300, 17}};
    for (const int channels : {4, 1}) {
        for (const Case& c : cases) {
            const Difference difference = compare(c.width, c.height, channels, unsigned(c.width * 7 + c.height));
            EXPECT_EQ(difference.texels, 0u) << c.width << "x" << c.height << ", " << channels << " bytes a texel";
        }
    }
}

TEST_F(MipChainDriverTest, LargeOddSidesDifferByOneStepInFewTexels)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(64, 64));
    // The driver draws each level as two triangles, and where a sample position falls within a
    // rounding error of a 256th its two triangles may round it differently.
    const Difference difference = compare(1023, 999, 4, 5);
    EXPECT_LE(difference.largestStep, 1);
    EXPECT_LT(difference.texels * 100, difference.compared) << "under one per cent of the texels";
}

} // namespace
