// The render layer on a real driver (Mesa's software renderer under Xvfb): the context, the
// state it sets, and what it draws, checked at known pixels and kept as screenshots.
#include "render/RALDriver.h"
#include "DrawingWindowTest.h"
#include "Screenshot.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"
#include "render/VertexList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace RAL = JX::RAL;

namespace {

// Each test calls openWindow itself, so every test picks its own window size and the design is
// mapped onto that whole window before anything is drawn.
class RALDriverTest : public DrawingWindowTest {
protected:
    // Appends the corners in strip order: top-left, top-right, bottom-left, bottom-right. As a
    // triangle strip they make two triangles that share the diagonal from (x1, y0) to (x0, y1).
    // The fourth and fifth arguments run from 0 to 1 across and down the quad, and the textured
    // tests below rely on this to spread the whole texture over the quad.
    static void addQuad(JX::VertexListBase& list, float x0, float y0, float x1, float y1)
    {
        list.addVertex(x0, y0, 0, 0, 0, 0, 0, 0);
        list.addVertex(x1, y0, 0, 1, 0, 0, 0, 0);
        list.addVertex(x0, y1, 0, 0, 1, 0, 0, 0);
        list.addVertex(x1, y1, 0, 1, 1, 0, 0, 0);
    }
    // A strip of one quad from (x0, y0) to (x1, y1); false when its memory could not be had.
    static bool makeQuad(JX::VertexList_P2T2& quad, float x0, float y0, float x1, float y1)
    {
        // Reserving comes first, so a failed allocation reaches the caller's ASSERT_TRUE as false
        // before any vertex is added.
        if (!quad.reserve(4))
            return false;
        quad.setPrimitive(RAL::Primitive::TriangleStrip);
        addQuad(quad, x0, y0, x1, y1);
        return true;
    }
};

// Only red, green and blue are compared, each within 2 steps. The tolerance absorbs rounding: the
// clear colour's blue of 0.25 is 63.75 in bytes, and the expectations below write it as 64. Alpha
// is not checked.
void expectPixel(const Screenshot& shot, int x, int y, Screenshot::Pixel expected, const char* what)
{
    const Screenshot::Pixel actual = shot.at(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 2) << what << " at " << x << "," << y << " channel " << i;
}

// The context made by openWindow is destroyed, then created again through a copy of the system
// driver table whose warning and exit hooks only count. A driver that would warn or quit during
// creation shows up as a nonzero count instead of blocking the test.
TEST_F(RALDriverTest, SoftwareRendererIsUsableWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(64, 64));
    RAL::destroyContext();
    // The same system table, except that a warning fails the test instead of waiting.
    static RAL::Driver watched = RAL::systemDriver();
    static int warnings = 0;
    watched.showWarning = [](const char*, const char*, bool) {
        ++warnings;
        return false;
    };
    watched.exitProcess = [](int) { ++warnings; };
    // The watched table is installed only around createContext and is replaced with nullptr right
    // after, so no later call goes through these hooks.
    RAL::installDriver(&watched);
    const char* version = RAL::createContext(window_.window());
    RAL::installDriver(nullptr);
    EXPECT_EQ(warnings, 0);
    ASSERT_TRUE(RAL::hasContext());
    int major = 0;
    // sscanf reads the leading integer of the version string, so a string starting "3.1" gives a
    // major of 3. The test needs at least 2.
    ASSERT_EQ(std::sscanf(version, "%d", &major), 1) << version;
    EXPECT_GE(major, 2) << version;
    // The renderer string must name llvmpipe, which shows that the software renderer answered.
    EXPECT_NE(std::strstr(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), "llvmpipe"), nullptr);
}

// These are the states the layer has already sent by the time openWindow returns, read straight
// from the driver. Texturing and the vertex array are on, blending, depth and fog are off, shading
// is flat, and unpacking is byte-aligned.
TEST_F(RALDriverTest, DefaultStateReachesTheDriver)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(64, 64));
    GLint value = 0;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glGetIntegerv(GL_DEPTH_WRITEMASK, &value);
    EXPECT_EQ(value, GL_FALSE);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_FLAT);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_FOG_MODE, &value);
    EXPECT_EQ(value, GL_LINEAR);

    RAL::enable(RAL::Capability::Blend);
    // A draw of zero vertices puts nothing on screen. Per the check below, it is still the point
    // where the pending blend function reaches the driver.
    RAL::drawArrays(RAL::Primitive::Triangles, 0, 0);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA) << "sent with the first draw that blends";
    EXPECT_EQ(RAL::getError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(RALDriverTest, ProbesAnswerForTheSoftwareRenderer)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(64, 64));
    EXPECT_TRUE(RAL::isNonPowerOfTwoSupported());
    EXPECT_TRUE(RAL::isMipmapOnNonSquareSupported());
    EXPECT_EQ(RAL::getError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(RALDriverTest, DrawsColouredAndTexturedGeometry)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(320, 180));
    screenProjection(320, 180);
    // A clear blue of 0.25 becomes 0.25 × 255 = 63.75, which is why later checks expect 64 where
    // nothing was drawn.
    RAL::setClearColor(0.0f, 0.0f, 0.25f, 1.0f);
    RAL::clear(RAL::ClearAllBuffers);

    // A flat red quad without texture.
    JX::VertexList_P2T2 quad;
    ASSERT_TRUE(makeQuad(quad, 10, 10, 110, 80));
    // Texturing is on by default (see DefaultStateReachesTheDriver), so it is turned off here and
    // the quad shows the plain colour.
    RAL::disable(RAL::Capability::Texture2D);
    RAL::setColor(255, 0, 0, 255);
    quad.bind();
    quad.draw();

    // A quad with one colour per corner, green on the left, yellow on the right.
    JX::VertexList_P2T2C4b corners;
    ASSERT_TRUE(corners.reserve(4));
    corners.setPrimitive(RAL::Primitive::TriangleStrip);
    addQuad(corners, 130, 10, 230, 80);
    const uint8_t colours[4][4]
        = {{0, 255, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}};
    for (unsigned i = 0; i < 4; ++i)
        std::memcpy(corners.data() + i * corners.stride + corners.colourOffset, colours[i], 4);
    // The default shade model is flat, which would paint each triangle in one vertex's colour.
    // Smooth shading makes the colours blend across the quad.
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    corners.bind();
    corners.draw();

    // A 2 × 2 checker texture, white and blue, drawn with nearest sampling.
    const uint8_t checker[16] = {255, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    unsigned texture = 0;
    RAL::genTextures(1, &texture);
    RAL::bindTexture(texture);
    // With nearest sampling, each of the four texels fills one 40 × 35 quarter of the 80 × 70
    // quad. The checks at x 30/70 and y 120/150 each fall in a different quarter. The texels are
    // white and blue in the top row, then blue and white.
    RAL::setTextureFilter(RAL::TextureFilter::Nearest);
    RAL::setTextureWrap(RAL::TextureWrap::ClampToEdge, RAL::TextureWrap::ClampToEdge);
    RAL::texImage2D(RAL::PixelFormat::RGBA, 2, 2, RAL::PixelType::UnsignedByte, checker);
    RAL::enable(RAL::Capability::Texture2D);
    RAL::setColor(255, 255, 255, 255);
    quad.clear();
    addQuad(quad, 10, 100, 90, 170);
    quad.bind();
    quad.draw();

    // A scissored green band across everything at the bottom right.
    RAL::disable(RAL::Capability::Texture2D);
    RAL::enable(RAL::Capability::ScissorTest);
    // The box is given in fractions. Going by the pixel checks below, it covers the right quarter
    // of the bottom half of the 320 × 180 frame: x from 240, y from 90 in screenshot pixels.
    RAL::setScissorRect(0.75f, 0.5f, 0.25f, 0.5f);
    RAL::setColor(0, 128, 0, 255);
    quad.clear();
    addQuad(quad, 0, 0, 320, 180);
    quad.bind();
    quad.draw();
    RAL::disable(RAL::Capability::ScissorTest);
    RAL::deleteTextures(1, &texture);
    EXPECT_EQ(RAL::getError(), static_cast<unsigned>(GL_NO_ERROR));

    const Screenshot shot = shoot("coloured_and_textured");
    expectPixel(shot, 5, 5, {0, 0, 64, 255}, "clear colour");
    expectPixel(shot, 60, 45, {255, 0, 0, 255}, "red quad");
    // The pixel centre at x 132.5 lies 2.5 pixels into the 100-pixel gradient, so red is 0.025 ×
    // 255 ≈ 6. At x 228.5 it is 0.985 × 255 ≈ 251.
    expectPixel(shot, 132, 45, {6, 255, 0, 255}, "left edge of the gradient");
    expectPixel(shot, 228, 45, {251, 255, 0, 255}, "right edge of the gradient");
    expectPixel(shot, 30, 120, {255, 255, 255, 255}, "checker top left");
    expectPixel(shot, 70, 120, {0, 0, 255, 255}, "checker top right");
    expectPixel(shot, 30, 150, {0, 0, 255, 255}, "checker bottom left");
    expectPixel(shot, 70, 150, {255, 255, 255, 255}, "checker bottom right");
    expectPixel(shot, 300, 170, {0, 128, 0, 255}, "inside the scissor box");
    expectPixel(shot, 200, 170, {0, 0, 64, 255}, "left of the scissor box");
    expectPixel(shot, 300, 80, {0, 0, 64, 255}, "above the scissor box");
}

TEST_F(RALDriverTest, PaddedTextureShowsOnlyTheImage)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(128, 128));
    screenProjection(128, 128);
    RAL::clear(RAL::ClearAllBuffers);
    // A 3 × 3 image (red, with a blue bottom-right texel) padded with magenta to 4 × 4.
    uint8_t texels[4 * 4 * 4];
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* t = texels + (y * 4 + x) * 4;
            const bool padding = x == 3 || y == 3;
            const bool corner = x == 2 && y == 2;
            // Padding texels get red and blue 255 (magenta). The corner texel gets red 0 and blue
            // 255 (blue). Every other texel gets red 255 and blue 0 (red).
            const uint8_t colour[4] = {static_cast<uint8_t>(padding || !corner ? 255 : 0), 0,
                static_cast<uint8_t>(padding || corner ? 255 : 0), 255};
            std::memcpy(t, colour, 4);
        }
    }
    unsigned texture = 0;
    RAL::genTextures(1, &texture);
    // A scale of 4 / 2.5 = 1.6 is handed to bindTexture together with the texture. The checks
    // below require the quad's far corner to sample the blue texel at index 2 and never the
    // magenta column or row at index 3.
    const float scale[3] = {4.0f / 2.5f, 4.0f / 2.5f, 1.0f};
    RAL::bindTexture(texture, scale);
    RAL::setTextureFilter(RAL::TextureFilter::Nearest);
    RAL::setTextureWrap(RAL::TextureWrap::ClampToEdge, RAL::TextureWrap::ClampToEdge);
    RAL::texImage2D(RAL::PixelFormat::RGBA, 4, 4, RAL::PixelType::UnsignedByte, texels);
    JX::VertexList_P2T2 quad;
    ASSERT_TRUE(makeQuad(quad, 0, 0, 128, 128));
    quad.bind();
    quad.draw();
    RAL::bindTexture(0);
    RAL::deleteTextures(1, &texture);

    const Screenshot shot = shoot("padded_texture");
    expectPixel(shot, 2, 2, {255, 0, 0, 255}, "first texel");
    expectPixel(shot, 125, 125, {0, 0, 255, 255}, "last image texel, not the padding");
    for (int i = 0; i < 128; i += 8) {
        EXPECT_NE(shot.at(127, i), (Screenshot::Pixel {255, 0, 255, 255})) << "padding on the right at " << i;
        EXPECT_NE(shot.at(i, 127), (Screenshot::Pixel {255, 0, 255, 255}))
            << "padding at the bottom at " << i;
    }
}

TEST_F(RALDriverTest, DesignAspectIsLetterboxedInATallerWindow)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(320, 240));
    // As the game manager fits a 4:3 window: the fitted size keeps the window's class.
    JX::ScreenMetrics metrics = JX::ScreenMetrics::forWindow(320, 240, 240);
    RAL::setScreenMetrics(metrics, 320.0f);
    RAL::setClearColor(0, 0, 0, 1);
    // The viewport is set to the whole window before clearing, and only afterwards narrowed by
    // fitViewport.
    RAL::setViewport(0, 0, 320, 240);
    RAL::clear(RAL::ClearAllBuffers);
    RAL::fitViewport(RAL::designAspect, false);
    int width = 0;
    int height = 0;
    RAL::getViewportSize(width, height);
    EXPECT_EQ(width, 320);
    // A 320 × 180 viewport in a 320 × 240 window leaves 60 rows, 30 above and 30 below. The
    // viewport therefore covers rows 30 to 209, which the pixel checks probe from both sides.
    EXPECT_EQ(height, 180);
    // A 0 to 1 projection lets the unit quad fill whichever viewport fitViewport chose.
    screenProjection(1, 1);
    RAL::disable(RAL::Capability::Texture2D);
    RAL::setColor(255, 255, 255, 255);
    JX::VertexList_P2T2 quad;
    ASSERT_TRUE(makeQuad(quad, 0, 0, 1, 1));
    quad.bind();
    quad.draw();

    const Screenshot shot = shoot("letterbox");
    expectPixel(shot, 160, 10, {0, 0, 0, 255}, "bar above");
    expectPixel(shot, 160, 31, {255, 255, 255, 255}, "top row of the viewport");
    expectPixel(shot, 160, 120, {255, 255, 255, 255}, "middle");
    expectPixel(shot, 160, 209, {255, 255, 255, 255}, "bottom row of the viewport");
    expectPixel(shot, 160, 230, {0, 0, 0, 255}, "bar below");
}

// Every pixel filled counts, a blended quad over another as much as the first: 100 × 70 twice.
TEST_F(RALDriverTest, PixelCountCountsOverdraw)
{
    ASSERT_NO_FATAL_FAILURE(openWindow(320, 180));
    screenProjection(320, 180);
    RAL::clear(RAL::ClearAllBuffers);
    JX::VertexList_P2T2 quad;
    ASSERT_TRUE(makeQuad(quad, 10, 10, 110, 80));
    RAL::disable(RAL::Capability::Texture2D);
    RAL::enable(RAL::Capability::Blend);
    RAL::setColor(255, 0, 0, 128);
    quad.bind();
    EXPECT_EQ(RAL::endPixelCount(), -1) << "no count ran";
    ASSERT_TRUE(RAL::beginPixelCount());
    EXPECT_FALSE(RAL::beginPixelCount()) << "one count at a time";
    quad.draw();
    quad.draw();
    // Each draw fills 100 × 70 = 7000 pixels, and the blended second draw counts again, so the
    // total is 14000.
    EXPECT_EQ(RAL::endPixelCount(), 2 * 100 * 70);
    EXPECT_EQ(RAL::endPixelCount(), -1);
}

// A program drawing without an event loop (a tool, a benchmark) must stop on SIGINT and
// SIGTERM rather than have SDL turn them into quit events nobody reads.
TEST(RALStartVideoTest, TerminationSignalsStillEndTheProgram)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        // Each signal is tested in its own forked child, because raising it is meant to end the
        // process.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // A shell starts a program in the background with SIGINT ignored; what counts here
            // is what starting the video does to the signal's default.
            std::signal(signal, SIG_DFL);
            // Exit code 2 means video failed to start. The parent then sees a normal exit and
            // reports it through the WIFSIGNALED check.
            if (!RAL::startVideo())
                _exit(2);
            raise(signal);
            // This line runs only if the raised signal was caught or ignored. The parent reports
            // that outcome as the program having gone on.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ": the program went on";
        EXPECT_EQ(WTERMSIG(status), signal);
    }
}

} // namespace
