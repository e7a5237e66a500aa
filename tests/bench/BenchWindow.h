// A hidden window with the render layer's context for the benchmarks that time
// the real driver (Mesa's software renderer under Xvfb, say). Without a display
// the benchmark is skipped rather than failed. Benchmark thread only.
#pragma once

#include "render/HiddenWindow.h"
#include "render/RAL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Picks the video driver for a window on the display; the reason when there is no display,
// else null.
inline const char* prepareDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "needs a display: make bench starts a virtual one";
    // Without this, SDL may pick a video driver under plain xvfb-run that opens
    // only one window per process, and the second benchmark's window fails.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    return nullptr;
}

// Opens the window and maps its pixels 1:1, y down; the reason when it cannot (no display
// or no usable OpenGL), else null.
inline const char* openWindow(JX::HiddenWindow& window, int width, int height)
{
    if (const char* failure = prepareDisplay())
        return failure;
    if (!window.open(width, height))
        return "no window with OpenGL could be opened";
    namespace RAL = JX::RAL;
    RAL::setViewport(0, 0, width, height);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    RAL::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    return nullptr;
}

// The same, with the benchmark marked skipped when the window cannot be opened.
inline bool openBenchWindow(JX::HiddenWindow& window, benchmark::State& state, int width, int height)
{
    const char* failure = openWindow(window, width, height);
    if (failure)
        state.SkipWithError(failure);
    return !failure;
}

// Waits until the driver has finished everything sent so far, by reading a pixel back.
inline void finishDrawing()
{
    uint8_t pixel[4];
    // Only the wait matters, not the pixel.
    static_cast<void>(JX::RAL::readPixels(0, 0, 1, 1, pixel));
}
