// Textures and fonts drawn by the real driver (Mesa's software renderer under
// Xvfb), checked at known pixels and kept as screenshots for a person to look at.
#include "DrawingWindowTest.h"
#include "Screenshot.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/RAL.h"
#include "render/Texture2D.h"
#include "render/VertexList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace RAL = JX::RAL;

namespace {

std::vector<uint8_t> readFile(const std::string& path)
{
    // If the file cannot be opened, the iterators meet at once and the vector is empty. The loader
    // then fails on zero bytes.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t> {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextAndTextureDrawingTest : public DrawingWindowTest {
protected:
    // A fatal failure in SetUp keeps the test body from running. Each test starts on a 480 × 120
    // frame cleared to dark blue, with 480 × 120 projection pixels.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow(480, 120));
        screenProjection(480, 120);
        RAL::setClearColor(0.0f, 0.0f, 0.25f, 1.0f);
        RAL::clear(RAL::ClearAllBuffers);
        RAL::setBlendFunc(RAL::BlendFactor::SrcAlpha, RAL::BlendFactor::OneMinusSrcAlpha);
    }

    // Each option is stored under its key's name hash before load, so it affects the font as it is
    // built. The function gives back nullptr when loading fails.
    std::unique_ptr<JX::Font> loadFont(std::initializer_list<std::pair<const char*, const char*>> options)
    {
        const std::vector<uint8_t> bytes = readFile(std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans.ttf");
        auto font = std::make_unique<JX::Font>(1);
        JX::ResourceParameters parameters;
        for (const auto& [key, value] : options)
            parameters.set(JX::nameHash(key), value);
        font->setParameters(parameters);
        if (!font->load(bytes.data(), bytes.size()))
            return nullptr;
        return font;
    }
};

// The screen position of the middle of a glyph's quad, at a fraction of its height.
void glyphPoint(const JX::Font& font, char c, float penX, float penY, float down, int& x, int& y)
{
    // x is the middle of the glyph's width, and y lies `down` of the way from the glyph's top to
    // its bottom. Both offsets are multiplied by the font's current text scale. For example, with
    // xOffset 1, width 10, scale 2 and pen 10, x = 10 + (1 + 5) × 2 = 22.
    const JX::Glyph_TextGL& glyph = *font.asciiGlyph(c);
    const float scale = font.textScale();
    x = int(penX + (glyph.xOffset + glyph.width / 2) * scale);
    y = int(penY + (glyph.yOffset + glyph.height * down) * scale);
}

void expectNear(
    const Screenshot& shot, int x, int y, Screenshot::Pixel expected, int tolerance, const char* what)
{
    const Screenshot::Pixel actual = shot.at(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " at " << x << "," << y << " channel " << i;
}

TEST_F(TextAndTextureDrawingTest, DrawsALineOfText)
{
    const auto font = loadFont({{"size", "24"}});
    ASSERT_TRUE(font);
    ASSERT_FALSE(font->isColourMode());
    RAL::setColor(255, 255, 255, 255);
    font->setTextScale(1.0f);
    font->setOrigin(10, 10);
    float widest = 0;
    const float height
        = font->drawText("Tolvik: jacks or better 1,250 $ \xC3\xA4\xC3\xA9", 0, false, &widest, 0);
    // At scale 1, the line height drawText gives back equals the size option of 24.
    EXPECT_FLOAT_EQ(height, 24.0f);
    font->setTextScale(2.0f);
    font->setOrigin(10, 50);
    font->drawText("IHT", 0, false, nullptr, 0);
    EXPECT_EQ(RAL::getError(), 0u);
    const Screenshot shot = shoot("text_line");

    int x = 0, y = 0;
    // glyphPoint reads the font's current scale, so the scale is set back to the one each line was
    // drawn with before its glyphs are located.
    font->setTextScale(1.0f);
    glyphPoint(*font, 'T', 10, 10, 0.6f, x, y);
    expectNear(shot, x, y, {255, 255, 255, 255}, 60, "stem of the first T");
    const JX::Glyph_TextGL& t = *font->asciiGlyph('T');
    // This point is one pixel right of the T's left edge and 70% of the way down, below the
    // crossbar and beside the stem. It must stay near the background.
    expectNear(shot, int(10 + t.xOffset + 1), int(10 + t.yOffset + t.height * 0.7f), {0, 0, 64, 255}, 8,
        "beside the stem of the first T");
    font->setTextScale(2.0f);
    glyphPoint(*font, 'I', 10, 50, 0.5f, x, y);
    expectNear(shot, x, y, {255, 255, 255, 255}, 40, "middle of the large I");
    glyphPoint(*font, 'I', 10, 50, 1.0f, x, y);
    // Six pixels below the bottom of the large I's quad, the frame must still be background.
    expectNear(shot, x, y + 6, {0, 0, 64, 255}, 2, "below the large I");
    expectNear(shot, 5, 5, {0, 0, 64, 255}, 2, "left of the text");
    expectNear(shot, int(10 + widest) + 8, 20, {0, 0, 64, 255}, 2, "right of the first line");
    // The first line holds light pixels: some of them nearly white.
    int bright = 0;
    // This scans the first line's 24-row band across its measured width. Background red is 0 and
    // the text is white, so a red channel above 200 marks a nearly white pixel.
    for (int py = 10; py < 34; ++py)
        for (int px = 10; px < int(10 + widest); ++px)
            bright += shot.at(px, py)[0] > 200;
    EXPECT_GT(bright, 150);
}

TEST_F(TextAndTextureDrawingTest, BakesAGradientAndAShadow)
{
    const auto font = loadFont(
        {{"size", "40"}, {"color", "#ff0000ff"}, {"end_color", "#0000ffff"}, {"shadow", "#00ff00ff"}});
    ASSERT_TRUE(font);
    // Giving the font its own colours switches it to colour mode, so the colours are baked into
    // its texture. The white vertex colour set next leaves those colours as they are.
    ASSERT_TRUE(font->isColourMode());
    RAL::setColor(255, 255, 255, 255);
    font->setTextScale(1.5f);
    font->setOrigin(20, 20);
    font->drawText("I", 0, false, nullptr, 0);
    const Screenshot shot = shoot("gradient_and_shadow");

    const JX::Glyph_TextGL& glyph = *font->asciiGlyph('I');
    const float scale = 1.5f * JX::Font::glyphScale; // texels to screen pixels
    const int left = int(20 + glyph.xOffset * 1.5f), top = int(20 + glyph.yOffset * 1.5f);
    const int stemWidth = int(glyph.width * 1.5f) - int(2 * scale); // the cell less the shadow's offset
    const int stemHeight = int(glyph.height * 1.5f) - int(2 * scale);
    const int middle = left + stemWidth / 2;
    // The samples sit 3 pixels below the stem's top and 4 above its bottom, which keeps them off
    // the edges where the gradient meets the background.
    const Screenshot::Pixel high = shot.at(middle, top + 3), low = shot.at(middle, top + stemHeight - 4);
    EXPECT_GT(high[0], 200) << "the top of the stem is red";
    EXPECT_LT(high[2], 60);
    EXPECT_GT(low[2], 200) << "the bottom of the stem is blue";
    EXPECT_LT(low[0], 60);
    // One scale step right of the stem, at half its height, falls into the shadow's offset.
    const Screenshot::Pixel shadow = shot.at(left + stemWidth + int(scale), top + stemHeight / 2);
    EXPECT_GT(shadow[1], 150) << "a green shadow right of the stem";
}

TEST_F(TextAndTextureDrawingTest, DrawsAPictureFromItsFile)
{
    const std::vector<uint8_t> png = readFile(std::string(TOLVIK_FIXTURES) + "/images/rgba_3x2.png");
    JX::Texture2D texture(1);
    JX::ResourceParameters parameters;
    parameters.set(JX::nameHash("filter"), "nearest");
    texture.setParameters(parameters);
    // The nearest filter makes each of the 3 × 2 texels fill a 30 × 30 cell of the 90 × 60 quad,
    // and the checks below sample each cell's centre.
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);

    JX::VertexList_P2T2 quad;
    ASSERT_TRUE(quad.reserve(4));
    quad.setPrimitive(RAL::Primitive::TriangleStrip);
    quad.addVertex(0, 0, 0, 0, 0, 0, 0, 0);
    quad.addVertex(90, 0, 0, 1, 0, 0, 0, 0);
    quad.addVertex(0, 60, 0, 0, 1, 0, 0, 0);
    quad.addVertex(90, 60, 0, 1, 1, 0, 0, 0);
    // Blending lets the transparent texels show the background. In the "clear" cell, nothing shows
    // but the dark blue.
    RAL::enable(RAL::Capability::Blend);
    RAL::setColor(255, 255, 255, 255);
    texture.bind();
    quad.bind();
    quad.draw();
    const Screenshot shot = shoot("picture");
    expectNear(shot, 15, 15, {255, 0, 0, 255}, 2, "red");
    expectNear(shot, 45, 15, {0, 255, 0, 255}, 2, "green");
    expectNear(shot, 75, 15, {0, 0, 255, 255}, 2, "blue");
    expectNear(shot, 15, 45, {255, 255, 255, 255}, 2, "white");
    // At about half alpha, each channel is half the texel plus half the background. Red and green
    // of 64 imply a grey near 128, and blue is 64 + 64 / 2 = 96.
    expectNear(shot, 45, 45, {64, 64, 96, 255}, 2, "half-transparent grey over the background");
    expectNear(shot, 75, 45, {0, 0, 64, 255}, 2, "clear");
}

// A mipmapped picture bound for its quad where no pixel is minified looks exactly as with the
// filter it was loaded with: at one texel a pixel, magnified, and turned and magnified.
TEST_F(TextAndTextureDrawingTest, PicturesBoundForTheirQuadLookTheSame)
{
    JX::Image image;
    ASSERT_TRUE(image.allocate(64, 32));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            // The channels vary with x and y in different ways, so a wrong texel, a flip or a turn
            // would change pixels.
            pixel[0] = uint8_t(x * 37 + y * 11);
            pixel[1] = uint8_t((x ^ y) * 23);
            pixel[2] = uint8_t(y * 41 + x * 3);
            pixel[3] = uint8_t(128 + (x * y) % 128);
        }
    JX::Texture2D texture(1);
    JX::ResourceParameters parameters;
    parameters.set(JX::nameHash("filter"), "trilinear_mipmap");
    texture.setParameters(parameters);
    ASSERT_TRUE(texture.load(image));

    struct Quad {
        float origin[2];
        float alongU[2];
        float alongV[2];
    };
    // The first quad is 64 × 32 pixels, one texel per pixel. The second is 96 × 48, magnified 1.5
    // times. The third is turned 45°: its U side is 100 pixels long (100 / 64 ≈ 1.56) and its V
    // side 35 (35 / 32 ≈ 1.09). No quad minifies.
    const Quad quads[] = {
        {{8, 8}, {72, 8}, {8, 40}},
        {{88, 8}, {184, 8}, {88, 56}},
        {{260, 10}, {330.71f, 80.71f}, {235.25f, 34.75f}},
    };
    JX::VertexList_P2T2 list;
    ASSERT_TRUE(list.reserve(4));
    list.setPrimitive(RAL::Primitive::TriangleStrip);
    RAL::enable(RAL::Capability::Blend);
    RAL::setColor(255, 255, 255, 255);
    // Each pass clears and draws all three quads. forQuad picks bindForQuad with the quad's
    // corners or a plain bind, so the two screenshots differ only in how the texture was bound.
    const auto drawAll = [&](bool forQuad) {
        RAL::clear(RAL::ClearAllBuffers);
        for (const Quad& q : quads) {
            if (forQuad)
                texture.bindForQuad(q.origin, q.alongU, q.alongV, 1, 1);
            else
                texture.bind();
            // The fourth corner completes the parallelogram: U + V − origin.
            const float opposite[2] = {q.alongU[0] + q.alongV[0] - q.origin[0], q.alongU[1] + q.alongV[1] - q.origin[1]};
            list.clear();
            list.addVertex(q.origin[0], q.origin[1], 0, 0, 0, 0, 0, 0);
            list.addVertex(q.alongU[0], q.alongU[1], 0, 1, 0, 0, 0, 0);
            list.addVertex(q.alongV[0], q.alongV[1], 0, 0, 1, 0, 0, 0);
            list.addVertex(opposite[0], opposite[1], 0, 1, 1, 0, 0, 0);
            list.bind();
            list.draw();
        }
    };
    drawAll(false);
    const Screenshot loaded = shoot("picture_loaded_filter");
    drawAll(true);
    const Screenshot bound = shoot("picture_bound_for_quad");
    int differing = 0;
    // All 480 × 120 pixels of the window are compared exactly, with no tolerance.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 480; ++x)
            differing += loaded.at(x, y) != bound.at(x, y);
    EXPECT_EQ(differing, 0);
    // This check rules out a trivial pass where both passes drew nothing and matched.
    EXPECT_NE(loaded.at(40, 24), loaded.at(0, 0)) << "the picture was drawn";
}

} // namespace
