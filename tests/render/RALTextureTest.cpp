// Texture calls, the texture-coordinate scaling of padded textures and the capability probes.
#include "RecordingTest.h"

namespace RAL = JX::RAL;

namespace {

using RALTextureTest = RecordingTest;

// The calls expected for the non-power-of-two probe: one 258 × 258 texture, linear filtering, no
// generated mipmaps, no pixels, deleted straight away. It takes texture name 1 because it is the
// first texture generated for the new context.
const Calls scratch258 = {
    "genTextures(1)",
    "bindTexture(GL_TEXTURE_2D,1)",
    "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR)",
    "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_LINEAR)",
    "texParameteri(GL_TEXTURE_2D,GL_GENERATE_MIPMAP,0)",
    "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_S,GL_CLAMP_TO_EDGE)",
    "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_T,GL_CLAMP_TO_EDGE)",
    "texImage2D(GL_TEXTURE_2D,0,GL_RGBA,258,258,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
    "deleteTextures(1,1)",
};

// The calls expected for the mipmap probe on a 256 × 128 texture, uploading nine levels from 256 ×
// 128 down to 1 × 1. name is 1 when it runs alone and 2 when the 258 probe took name 1 first.
Calls scratchMipmap(int name)
{
    const std::string n = std::to_string(name);
    return {
        "genTextures(1)",
        "bindTexture(GL_TEXTURE_2D," + n + ")",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR_MIPMAP_NEAREST)",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_LINEAR_MIPMAP_NEAREST)",
        "texParameteri(GL_TEXTURE_2D,GL_GENERATE_MIPMAP,0)",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_S,GL_CLAMP_TO_EDGE)",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_T,GL_CLAMP_TO_EDGE)",
        // Every level uploaded, none generated: generating makes a software renderer compile code.
        "texImage2D(GL_TEXTURE_2D,0,GL_RGBA,256,128,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,1,GL_RGBA,128,64,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,2,GL_RGBA,64,32,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,3,GL_RGBA,32,16,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,4,GL_RGBA,16,8,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,5,GL_RGBA,8,4,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,6,GL_RGBA,4,2,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,7,GL_RGBA,2,1,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "texImage2D(GL_TEXTURE_2D,8,GL_RGBA,1,1,0,GL_RGBA,GL_UNSIGNED_BYTE,null)",
        "deleteTextures(1," + n + ")",
    };
}

// Takes the first list by value and appends the second to the copy.
Calls joined(Calls first, const Calls& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(RALTextureTest, ProbesFollowTheExtensionsAndScratchUploads)
{
    struct Case {
        const char* name;
        const char* extensions;
        std::set<std::pair<int, int>> rejected;
        bool nonPowerOfTwo;
        bool mipmapNonSquare;
        Calls expected;
    };
    // An extension name counts only as a whole word, at the start or the end of the list. With
    // either listed name the 258 upload is skipped and non-power-of-two is taken as supported. The
    // mipmap probe runs in every case. A rejected size makes the upload report GL_INVALID_VALUE,
    // which turns that probe's answer to false.
    const Case cases[] = {
        {"listed at the start", "GL_ARB_texture_non_power_of_two GL_EXT_x", {}, true, true, scratchMipmap(1)},
        {"listed at the end", "GL_EXT_x GL_APPLE_texture_2D_limited_npot", {}, true, true, scratchMipmap(1)},
        {"a longer name is not the extension", "GL_ARB_texture_non_power_of_two_ext", {}, true, true,
            joined(scratch258, scratchMipmap(2))},
        {"not listed, upload accepted", "GL_EXT_x", {}, true, true, joined(scratch258, scratchMipmap(2))},
        {"driver without non-power-of-two", "GL_EXT_x", {{258, 258}}, false, true,
            joined(scratch258, scratchMipmap(2))},
        {"no mipmaps on non-square", "GL_ARB_texture_non_power_of_two", {{256, 128}}, true, false,
            scratchMipmap(1)},
    };
    for (const Case& c : cases) {
        // The context is destroyed before the recorder is replaced so that its release calls are
        // not counted, and each case gets a new context whose probes have not yet run.
        RAL::destroyContext();
        recorder() = Recorder();
        recorder().strings[GL_EXTENSIONS] = c.extensions;
        recorder().rejectedUploads = c.rejected;
        ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
        recorder().take();
        EXPECT_EQ(RAL::isMipmapOnNonSquareSupported(), c.mipmapNonSquare) << c.name;
        EXPECT_EQ(RAL::isNonPowerOfTwoSupported(), c.nonPowerOfTwo) << c.name;
        // The probes run on the first query and their results are kept, so the second query adds
        // no calls.
        EXPECT_EQ(recorder().take(), c.expected) << c.name << ": both probes run once, together";
    }
}

TEST_F(RALTextureTest, ProbesRunAgainForANewContext)
{
    recorder().rejectedUploads = {{258, 258}};
    recorder().strings[GL_EXTENSIONS] = "";
    // Run with the rejected 258 upload and no extensions, the probe answers false.
    EXPECT_FALSE(RAL::isNonPowerOfTwoSupported());
    RAL::destroyContext();
    recorder().rejectedUploads.clear();
    // The new context drops the kept answer, and the probe runs again with the upload now
    // accepted.
    ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
    EXPECT_TRUE(RAL::isNonPowerOfTwoSupported());
}

TEST_F(RALTextureTest, ProbesWaitForReadableExtensions)
{
    // With no extension string the probe answers false without uploading anything, and it keeps no
    // answer, so it asks again later.
    recorder().strings.erase(GL_EXTENSIONS);
    EXPECT_FALSE(RAL::isNonPowerOfTwoSupported());
    EXPECT_EQ(recorder().take(), Calls());
    recorder().strings[GL_EXTENSIONS] = "GL_ARB_texture_non_power_of_two";
    EXPECT_TRUE(RAL::isNonPowerOfTwoSupported());
}

TEST_F(RALTextureTest, PaddedTextureScalesTextureCoordinates)
{
    // The texture matrix scales by the reciprocals of x and y: 1/2 = 0.5 and 1/4 = 0.25. z does
    // not enter the matrix.
    const float scale[3] = {2.0f, 4.0f, 1.0f};
    RAL::bindTexture(3, scale);
    EXPECT_EQ(recorder().take(), (Calls {"bindTexture(GL_TEXTURE_2D,3)"}));
    // The texture matrix is sent only on the flush, wrapped in switches to GL_TEXTURE and back to
    // the current mode.
    EXPECT_EQ(flushed(),
        (Calls {"matrixMode(GL_TEXTURE)", "loadMatrixf(0.5,0,0,0,0,0.25,0,0,0,0,1,0,0,0,0,1)",
            "matrixMode(GL_MODELVIEW)"}));

    RAL::bindTexture(4, scale);
    recorder().take();
    EXPECT_EQ(flushed(), Calls()) << "same scale again";

    const float otherDepth[3] = {2.0f, 4.0f, 9.0f};
    RAL::bindTexture(4, otherDepth);
    recorder().take();
    EXPECT_EQ(flushed(), Calls()) << "z is not compared";

    // A bind without a scale resets the texture matrix to identity once; the next plain bind sends
    // nothing.
    RAL::bindTexture(5);
    recorder().take();
    EXPECT_EQ(flushed(), (Calls {"matrixMode(GL_TEXTURE)", "loadIdentity()", "matrixMode(GL_MODELVIEW)"}))
        << "a plain bind switches scaling off";
    RAL::bindTexture(6);
    recorder().take();
    EXPECT_EQ(flushed(), Calls());
}

TEST_F(RALTextureTest, TextureMatrixReturnsToTheCurrentMode)
{
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    recorder().take();
    const float scale[3] = {1.0f, 2.0f, 1.0f};
    RAL::bindTexture(1, scale);
    const Calls calls = flushed();
    ASSERT_FALSE(calls.empty());
    // The switch back returns to the mode that was current, here projection, not always to
    // model-view.
    EXPECT_EQ(calls.back(), "matrixMode(GL_PROJECTION)");
}

TEST_F(RALTextureTest, TextureCallsMapTheirEnumerations)
{
    unsigned names[2] = {0, 0};
    // Names come from the recorder's counter, so a fresh recorder hands out 1 and 2.
    RAL::genTextures(2, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    RAL::texImage2D(RAL::PixelFormat::RGB, 4, 2, RAL::PixelType::UnsignedShort565, nullptr);
    RAL::texImage2D(RAL::PixelFormat::Alpha, 8, 8, RAL::PixelType::UnsignedByte, nullptr);
    // TrilinearMipmap sets minification to LINEAR_MIPMAP_LINEAR and magnification to LINEAR, while
    // Nearest sets both to NEAREST. Clamp maps to GL_CLAMP, not to GL_CLAMP_TO_EDGE.
    RAL::setTextureFilter(RAL::TextureFilter::TrilinearMipmap);
    RAL::setTextureFilter(RAL::TextureFilter::Nearest);
    RAL::setTextureWrap(RAL::TextureWrap::Repeat, RAL::TextureWrap::Clamp);
    RAL::setGenerateMipmap(true);
    RAL::deleteTextures(2, names);
    // deleteTextures zeroes the caller's names after deleting them.
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(names[1], 0u);
    EXPECT_EQ(recorder().take(),
        (Calls {
            "genTextures(2)",
            "texImage2D(GL_TEXTURE_2D,0,GL_RGB,4,2,0,GL_RGB,GL_UNSIGNED_SHORT_5_6_5,null)",
            "texImage2D(GL_TEXTURE_2D,0,GL_ALPHA,8,8,0,GL_ALPHA,GL_UNSIGNED_BYTE,null)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR_MIPMAP_LINEAR)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_LINEAR)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_NEAREST)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MAG_FILTER,GL_NEAREST)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_S,GL_REPEAT)",
            "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_T,GL_CLAMP)",
            "texParameteri(GL_TEXTURE_2D,GL_GENERATE_MIPMAP,1)",
            "deleteTextures(2,1)",
        }));
}

} // namespace
