// The overdraw of a frame: the pixels its drawing fills (blended or not, seen or covered later)
// divided by the window's pixels, counted by the driver; and the timed frames of a screen with
// it. Benchmark thread only, with the render layer's context.
#pragma once

#include "BenchWindow.h"

#include "render/RAL.h"

#include <benchmark/benchmark.h>

// The overdraw of what draw() sends to a width × height window; negative when the driver
// cannot count pixels.
template <typename Draw>
double measureOverdraw(int width, int height, Draw draw)
{
    if (!JX::RAL::beginPixelCount())
        return -1.0;
    draw();
    return double(JX::RAL::endPixelCount()) / (double(width) * double(height));
}

// Times frame() as the benchmark's iterations, each until the driver has finished it, then
// counts the overdraw of one frame more.
template <typename Frame>
void timeFrames(benchmark::State& state, int width, int height, Frame frame)
{
    for (auto _ : state) {
        frame();
        finishDrawing();
    }
    state.counters["overdraw"] = measureOverdraw(width, height, frame);
}
