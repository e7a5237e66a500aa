#include "game/rules/StatisticsChart.h"

#include "game/rules/Canvas.h"
#include "game/rules/Statistics.h"

#include <algorithm>

namespace Tolvik {

namespace {

constexpr uint32_t transparent = 0x00000000;
constexpr uint32_t background = 0x80FFFFFF;
constexpr uint32_t grid = 0xFF808080;
constexpr uint32_t grid_shade = 0x80808080;
constexpr uint32_t ink = 0xFF000000;
constexpr uint32_t ink_shade = 0x80000000;
constexpr int grid_step = 32;
// The line's lowest row and the height it may rise above it.
constexpr int base_row = 124;
constexpr float rise = 120.0f;
constexpr float run = 504.0f;
constexpr int border = 3;

void draw_grid(Canvas& canvas)
{
    for (int x = 0; x <= chart_width - grid_step; x += grid_step) {
        canvas.line(x, 0, x, chart_height, grid);
        canvas.line(x + 1, 0, x + 1, chart_height, grid_shade);
    }
    for (int y = 0; y < chart_height; y += grid_step) {
        canvas.line(0, y, chart_width, y, grid);
        canvas.line(0, y + 1, chart_width, y + 1, grid_shade);
    }
}

// A segment of the cash line: a shadow to the right and below, then the line itself.
void draw_segment(Canvas& canvas, int px, int py, int x, int y)
{
    canvas.line(px + 4, base_row + 1 - py, x + 4, base_row + 1 - y, ink_shade);
    canvas.line(px + 5, base_row - py, x + 5, base_row - y, ink_shade);
    canvas.line(px + 5, base_row + 1 - py, x + 5, base_row + 1 - y, ink_shade);
    canvas.line(px + 4, base_row - py, x + 4, base_row - y, ink);
}

void draw_line(const Statistics& history, Canvas& canvas)
{
    const auto [lowest, highest] = std::minmax_element(history.begin(), history.end(),
        [](const Statistics_Sample& a, const Statistics_Sample& b) { return a.cash < b.cash; });
    const int64_t lo = lowest->cash;
    // The span in unsigned arithmetic, so that no cash range can overflow.
    const uint64_t span = static_cast<uint64_t>(highest->cash) - static_cast<uint64_t>(lo) + 1;
    const float yscale = rise / (span ? static_cast<float>(span) : 18446744073709551616.0f);
    // The first sample at the left edge, the last at the right: the line spans the chart.
    const float xstep = history.count() > 1 ? run / static_cast<float>(history.count() - 1) : run;

    // One sample is a game of one hand: its cash shows as a level line across the middle of
    // the chart, between two grid lines (at the bottom it would vanish in the border).
    if (history.count() == 1) {
        const int middle = base_row - (chart_height / 2 + grid_step / 2);
        draw_segment(canvas, 0, middle, static_cast<int>(run), middle);
        return;
    }
    float xpos = 0.0f;
    int px = 0;
    int py = 0;
    for (size_t i = 0; i < history.count(); ++i) {
        const uint64_t above = static_cast<uint64_t>(history[i].cash) - static_cast<uint64_t>(lo);
        const int x = static_cast<int>(xpos);
        const int y = std::min(static_cast<int>(static_cast<float>(above) * yscale), static_cast<int>(rise));
        if (i > 0)
            draw_segment(canvas, px, py, x, y);
        px = x;
        py = y;
        xpos += xstep;
    }
}

} // namespace

void draw_statistics_chart(const Statistics& history, Canvas& canvas)
{
    if (!canvas.resize(chart_width, chart_height))
        return;
    if (history.count() == 0) {
        canvas.fill(transparent);
        return;
    }
    canvas.fill(background);
    draw_grid(canvas);
    draw_line(history, canvas);
    for (int i = 0; i < border; ++i)
        canvas.rectangle_outline(i, i, chart_width - 1 - i, chart_height - 1 - i, ink);
}

} // namespace Tolvik
