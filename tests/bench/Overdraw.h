// The overdraw of a frame: the pixels its drawing fills (blended or not, seen or covered later)
// divided by the window's pixels, counted by the driver; and the timed frames of a screen with
// it. Benchmark thread only, with the render layer's context.
#pragma once

#include "BenchWindow.h"

#include "app/GameManager.h"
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

// Draws every frame in full (the retained frame off) when set: "--full-redraw".
inline bool fullRedraw = false;

// Times frame() as the benchmark's iterations, each until the driver has finished it, then
// counts the overdraw of one frame more drawn in full ("overdraw") and the pixels a frame
// really fills with the retained frame, which redraws only what changed ("filled").
template <typename Frame>
void timeFrames(benchmark::State& state, int width, int height, JX::GameManager& manager, Frame frame)
{
    manager.SetRetainedFrame(!fullRedraw);
    for (auto _ : state) {
        frame();
        finishDrawing();
    }
    state.counters["filled"] = measureOverdraw(width, height, frame);
    state.counters["overdraw"] = measureOverdraw(width, height, [&manager, &frame] {
        manager.RedrawWhole();
        frame();
    });
}
