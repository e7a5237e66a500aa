// LevelCheck: counts the draws that wanted a mipmap level their texture had left out (see
// DetailLevels). None should happen; tests play the screens and read the count. Game thread
// only.
#pragma once

namespace JX::LevelCheck {

void countMiss();
unsigned misses();
void reset();

} // namespace JX::LevelCheck
