/*
 * Tests Canvas drawing on an 8 × 6 canvas filled with 0: lines checked pixel by pixel, including
 * clipping at every edge, a rectangle outline, and resize, fill and pixel reads out of range.
 * painted collects every pixel equal to ink, so each expected set lists exactly the pixels the
 * drawing touched.
 */
#include "game/rules/Canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace Tolvik {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Must differ from the fill value 0, so that drawn pixels can be told apart from the background.
constexpr uint32_t ink = 0xFF123456;

// The pixels of an 8 × 6 canvas that the drawing changed.
Pixels painted(const Canvas& canvas)
{
    Pixels pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) == ink)
                pixels.insert({x, y});
    return pixels;
}

TEST(Canvas, DrawsLinesPixelByPixel)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Pixels expected;
    } cases[] = {
        {"horizontal", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"vertical, drawn upwards", 1, 4, 1, 2, {{1, 2}, {1, 3}, {1, 4}}},
        {"shallow slope", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"single point", 5, 5, 5, 5, {{5, 5}}},
        {"start left of the canvas", -4, 2, 1, 2, {{0, 2}, {1, 2}}},
        {"end right of the canvas", 5, 3, 12, 3, {{5, 3}, {6, 3}, {7, 3}}},
        {"end above: clipped along the slope", 3, 3, 9, -3, {{3, 3}, {4, 2}, {5, 1}, {6, 0}}},
        {"end below and right: y then x clipped", 6, 4, 10, 8, {{6, 4}, {7, 5}}},
        {"both ends outside: nothing", 2, -3, 2, 10, {}},
        {"far end clipped steeply", 7, 5, 20, -50, {{7, 5}}},
    };
    // Each case draws on a new canvas, so pixels from one line cannot leak into the next case.
    // Worked clip: from (3,3) to (9,-3) the slope is -1, y reaches 0 at x 6, and (6,0) is the last
    // pixel kept.
    for (const Case& c : cases) {
        Canvas canvas;
        ASSERT_TRUE(canvas.resize(8, 6));
        canvas.fill(0);
        canvas.line(c.x0, c.y0, c.x1, c.y1, ink);
        EXPECT_EQ(painted(canvas), c.expected) << c.name;
    }
}

TEST(Canvas, RectangleOutline)
{
    Canvas canvas;
    canvas.resize(8, 6);
    canvas.fill(0);
    // The corners are inclusive, so (1,1) to (3,3) gives a 3 × 3 border of 8 pixels with the
    // centre (2,2) left unpainted.
    canvas.rectangle_outline(1, 1, 3, 3, ink);
    EXPECT_EQ(painted(canvas), (Pixels {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}));
}

TEST(Canvas, ResizeAndFill)
{
    Canvas canvas;
    // Before any resize, pixel answers 0 instead of reading storage.
    EXPECT_EQ(canvas.pixel(0, 0), 0u) << "empty canvas";
    ASSERT_TRUE(canvas.resize(3, 2));
    EXPECT_EQ(canvas.pixel_count(), 6u);
    canvas.fill(0x80FFFFFF);
    EXPECT_EQ(canvas.pixel(2, 1), 0x80FFFFFFu);
    // x 3 equals the width, so it is outside and reads as 0.
    EXPECT_EQ(canvas.pixel(3, 1), 0u) << "outside";
    // A negative width is accepted and leaves zero pixels; the fill and line that follow only have
    // to return on a canvas with nothing to draw on.
    ASSERT_TRUE(canvas.resize(-1, 5));
    EXPECT_EQ(canvas.pixel_count(), 0u);
    canvas.fill(ink);
    canvas.line(0, 0, 1, 1, ink);
}

} // namespace
} // namespace Tolvik
