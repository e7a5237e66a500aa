// LevelCheck: the mipmap levels a picture may leave out on the window as it is now (see
// DetailLevels), and the count of draws that wanted a level their texture had left out. None
// should happen; tests play the screens and read the count. Game thread only.
#pragma once

#include "render/DetailLevels.h"

namespace JX::LevelCheck {

// DetailLevels::droppable for the render layer's fitted window and pixel scale.
int droppableOnWindow(float largestScale, DetailLevels::Sampling sampling, int width, int height);

void countMiss();
// Counts a miss when a draw at these texels per pixel wants a level finer than finestLevel
// (DetailLevels::wantsDropped).
void countIfDropped(float texelsPerPixel, int finestLevel, DetailLevels::Sampling sampling);
unsigned misses();
void reset();

} // namespace JX::LevelCheck
