// The overdraw of a frame: the pixels its drawing fills (blended or not, seen or covered later)
// divided by the window's pixels, counted by the driver. Benchmark thread only, with the render
// layer's context.
#pragma once

#include "render/RAL.h"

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
