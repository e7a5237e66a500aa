// Painting glyph bitmaps into font textures: alpha texels, colour gradients,
// shadows and overlapping cells.
#include "render/GlyphPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Texels are packed row by row with no padding: 1 byte each for alpha canvases, 4 for colour ones.
// view() passes only the pointer, width and height.
struct Canvas {
    int width, height, bytesPerTexel;
    std::vector<uint8_t> texels;

    Canvas(int w, int h, int bytes)
        : width(w)
        , height(h)
        , bytesPerTexel(bytes)
        , texels(size_t(w * h * bytes))
    {
    }
    JX::GlyphCanvas view() { return {texels.data(), width, height}; }
    std::vector<int> at(int x, int y) const
    {
        // For example, texel (2, 1) of a 6-wide, 1-byte canvas starts at byte 1 × 6 + 2 = 8.
        const uint8_t* t = texels.data() + (y * width + x) * bytesPerTexel;
        return std::vector<int>(t, t + bytesPerTexel);
    }
};

JX::GlyphStyle colourStyle(std::initializer_list<uint8_t> top, std::initializer_list<uint8_t> bottom,
    std::initializer_list<uint8_t> shadow = {0, 0, 0, 0})
{
    JX::GlyphStyle style;
    std::copy(top.begin(), top.end(), style.colour);
    std::copy(bottom.begin(), bottom.end(), style.endColour);
    std::copy(shadow.begin(), shadow.end(), style.shadow);
    style.colourMode = true;
    return style;
}

TEST(GlyphPainter, AlphaModeCopiesCoverageRows)
{
    const uint8_t coverage[] = {1, 2, 3, 99, 4, 5, 6, 99}; // pitch 4, width 3
    // The bitmap is built as {data, width, rows, pitch}.
    const JX::GlyphBitmap bitmap {coverage, 3, 2, 4};
    Canvas canvas(6, 4, 1);
    JX::GlyphCanvas view = canvas.view();
    // Painting at (2, 1) places source (0, 0) at canvas (2, 1) and source (2, 1) at (4, 2). Canvas
    // column 5 lies past the bitmap width of 3.
    JX::paintGlyph(bitmap, JX::GlyphStyle {}, view, 2, 1);
    EXPECT_EQ(canvas.at(2, 1), std::vector<int> {1});
    EXPECT_EQ(canvas.at(4, 2), std::vector<int> {6});
    EXPECT_EQ(canvas.at(5, 1), std::vector<int> {0}) << "bytes past the width are not copied";
}

TEST(GlyphPainter, BottomUpBitmapsAreReadInRowOrder)
{
    const uint8_t coverage[] = {7, 8}; // stored bottom row first
    // A pitch of -1 marks a bottom-up bitmap, so canvas row 0 receives the last stored byte, 8.
    const JX::GlyphBitmap bitmap {coverage, 1, 2, -1};
    Canvas canvas(1, 2, 1);
    JX::GlyphCanvas view = canvas.view();
    JX::paintGlyph(bitmap, JX::GlyphStyle {}, view, 0, 0);
    EXPECT_EQ(canvas.at(0, 0), std::vector<int> {8});
    EXPECT_EQ(canvas.at(0, 1), std::vector<int> {7});
}

TEST(GlyphPainter, GradientRunsFromTheTopRowToTheBottomRow)
{
    struct Case {
        const char* name;
        int rows;
        int row;
        std::vector<int> expected;
    };
    // The middle row of three is halfway between the two colours: (200 + 0) / 2 = 100, (0 + 100) /
    // 2 = 50, and (100 + 155) / 2 = 127 after truncation.
    const Case cases[] = {
        {"top row takes the colour", 3, 0, {200, 0, 100, 255}},
        {"middle row is halfway, truncated", 3, 1, {100, 50, 127, 255}},
        {"bottom row takes the end colour", 3, 2, {0, 100, 155, 255}},
        {"a one-row bitmap takes the top colour", 1, 0, {200, 0, 100, 255}},
    };
    for (const Case& c : cases) {
        // Full coverage on every row, so the gradient colour is written unblended.
        const std::vector<uint8_t> coverage(size_t(c.rows), 255);
        const JX::GlyphBitmap bitmap {coverage.data(), 1, c.rows, 1};
        Canvas canvas(1, 3, 4);
        JX::GlyphCanvas view = canvas.view();
        JX::paintGlyph(bitmap, colourStyle({200, 0, 100, 255}, {0, 100, 155, 255}), view, 0, 0);
        EXPECT_EQ(canvas.at(0, c.row), c.expected) << c.name;
    }
}

TEST(GlyphPainter, CoverageBecomesAlphaAndBlendsOverWhatIsThere)
{
    // Coverage 128 becomes alpha 128 on the first texel; coverage 0 writes nothing.
    const uint8_t coverage[] = {128, 0};
    const JX::GlyphBitmap bitmap {coverage, 2, 1, 2};
    Canvas canvas(2, 1, 4);
    JX::GlyphCanvas view = canvas.view();
    const JX::GlyphStyle style = colourStyle({255, 255, 255, 255}, {255, 255, 255, 255});
    JX::paintGlyph(bitmap, style, view, 0, 0);
    EXPECT_EQ(canvas.at(0, 0), (std::vector<int> {255, 255, 255, 128})) << "empty texel: written";
    EXPECT_EQ(canvas.at(1, 0), (std::vector<int> {0, 0, 0, 0})) << "no coverage: untouched";

    const uint8_t over[] = {64};
    const JX::GlyphBitmap second {over, 1, 1, 1};
    JX::paintGlyph(second, colourStyle({0, 0, 0, 255}, {0, 0, 0, 255}), view, 0, 0);
    // (255 × (255 − 64) + 0 × 64) >> 8 = 190; alpha stays the larger, 128.
    EXPECT_EQ(canvas.at(0, 0), (std::vector<int> {190, 190, 190, 128}));
}

TEST(GlyphPainter, ShadowSitsTwoTexelsDownRightUnderTheGlyph)
{
    const uint8_t coverage[] = {255, 128};
    const JX::GlyphBitmap bitmap {coverage, 1, 2, 1};
    const JX::GlyphStyle style = colourStyle({255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 200});
    // A visible shadow widens the cell by 2 in each direction, so a 1 × 2 bitmap takes a 3 × 4
    // cell.
    EXPECT_EQ(JX::glyphCellWidth(bitmap, style), 3);
    EXPECT_EQ(JX::glyphCellHeight(bitmap, style), 4);
    Canvas canvas(3, 4, 4);
    JX::GlyphCanvas view = canvas.view();
    JX::paintGlyph(bitmap, style, view, 0, 0);
    // Shadow alpha = (200 × coverage) >> 8.
    EXPECT_EQ(canvas.at(2, 2), (std::vector<int> {0, 0, 255, 199}));
    EXPECT_EQ(canvas.at(2, 3), (std::vector<int> {0, 0, 255, 100}));
    // The glyph texel at (0, 0) keeps its full colour, because the shadow lies two texels down and
    // right of it.
    EXPECT_EQ(canvas.at(0, 0), (std::vector<int> {255, 0, 0, 255}));

    JX::GlyphStyle noShadow = style;
    noShadow.shadow[3] = 0;
    EXPECT_EQ(JX::glyphCellWidth(bitmap, noShadow), 1) << "a shadow of alpha 0 does not enlarge the cell";
}

} // namespace
