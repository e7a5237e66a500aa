/*
 * Tests the cash chart drawn from a Statistics history onto a 512×128 Canvas by reading single
 * pixels: the black line through the samples, its position for one, equal and rising samples, the
 * grid with its shade, and the two borders. chart_of builds a fresh history from the given cash
 * values, each added with a second argument of 0, and returns the drawn canvas.
 */
#include "game/rules/StatisticsChart.h"
#include "game/rules/Canvas.h"
#include "game/rules/Statistics.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace Tolvik {
namespace {

// The colours the tests expect to read back from the canvas.
constexpr uint32_t background = 0x80FFFFFF;
constexpr uint32_t grid = 0xFF808080;
constexpr uint32_t grid_shade = 0x80808080;
constexpr uint32_t black = 0xFF000000;

// The chart of a history to which the given cash values were added in turn.
Canvas chart_of(std::initializer_list<int64_t> cash)
{
    Statistics history;
    for (int64_t value : cash)
        history.add(value, 0);
    Canvas canvas;
    draw_statistics_chart(history, canvas);
    return canvas;
}

// One expected pixel, with a label that the failure message prints alongside its coordinates.
struct Pixel {
    int x;
    int y;
    uint32_t colour;
    const char* what;
};

void expect_pixels(const Canvas& canvas, std::initializer_list<Pixel> pixels)
{
    for (const Pixel& p : pixels)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}

TEST(StatisticsChart, NoSamplesLeaveItTransparent)
{
    // With no samples nothing is drawn at all, not even the border, so every pixel read is 0.
    const Canvas canvas = chart_of({});
    ASSERT_EQ(canvas.width(), 512);
    ASSERT_EQ(canvas.height(), 128);
    expect_pixels(canvas, {{0, 0, 0, "corner"}, {4, 124, 0, "line start"}, {300, 60, 0, "middle"}});
}

TEST(StatisticsChart, OneSampleIsALevelLineAcrossTheMiddle)
{
    const Canvas canvas = chart_of({500});
    // Row 80, halfway between the grid lines of rows 64 and 96.
    expect_pixels(canvas,
        {
            {0, 0, black, "the border"},
            {4, 80, black, "line start"},
            {300, 80, black, "middle"},
            {508, 80, black, "line end"},
            {300, 78, background, "above the line"},
            {300, 120, background, "nothing at the bottom"},
        });
}

TEST(StatisticsChart, EqualCashLiesOnRow124)
{
    // Equal samples leave no range to scale, and the line lies on the lowest plot row, 124, one
    // row above the bottom border at 125.
    const Canvas canvas = chart_of({700, 700});
    // The last point is at the right end, x = 504, drawn 4 to the right.
    expect_pixels(canvas,
        {
            {4, 124, black, "first point"},
            {256, 124, black, "the middle of the line"},
            {508, 124, black, "last point"},
            {100, 125, black, "the bottom border right below"},
            {100, 123, background, "above the line"},
        });
}

TEST(StatisticsChart, HigherCashHigherUp)
{
    // The middle of the line at x 256 is halfway between rows 124 and 6: (124 + 6) / 2 = 65.
    const Canvas canvas = chart_of({0, 100});
    // 100 × 120 / 101 = 118.8: the top point is on row 124 − 118, at the right end.
    expect_pixels(canvas,
        {
            {4, 124, black, "lowest"},
            {508, 6, black, "highest"},
            {256, 65, black, "halfway up in the middle"},
            {250, 6, background, "nothing high in the middle"},
        });
}

TEST(StatisticsChart, GridAndBorder)
{
    const Canvas canvas = chart_of({1, 2, 3});
    // Each grid line has its shade one pixel to the right (vertical) or one pixel below
    // (horizontal).
    expect_pixels(canvas,
        {
            {32, 50, grid, "vertical grid line"},
            {33, 50, grid_shade, "its shade"},
            {480, 20, grid, "last vertical grid line"},
            {200, 64, grid, "horizontal grid line"},
            {200, 65, grid_shade, "its shade"},
            {50, 50, background, "between grid lines"},
            {0, 0, black, "outer border"},
            {2, 70, black, "inner border"},
            {509, 127, black, "bottom border"},
            {3, 50, background, "inside the border"},
        });
}

} // namespace
} // namespace Tolvik
