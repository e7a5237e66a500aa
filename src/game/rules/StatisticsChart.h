// The statistics chart: a mode's cash history drawn as a line over a grid on
// a 512 × 128 canvas, lowest cash at the bottom. The canvas becomes the
// texture of the screens' "stats" item. Free function; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class Canvas;
class Statistics;

constexpr int chart_width = 512;
constexpr int chart_height = 128;

// Resizes the canvas to the chart's size and draws the history; one sample is a level line
// across the middle of the chart, and without samples the canvas is left transparent.
void draw_statistics_chart(const Statistics& history, Canvas& canvas);

} // namespace Tolvik
