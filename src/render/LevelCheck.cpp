#include "render/LevelCheck.h"

namespace JX::LevelCheck {

namespace {

unsigned missCount = 0;

} // namespace

void countMiss()
{
    ++missCount;
}

unsigned misses()
{
    return missCount;
}

void reset()
{
    missCount = 0;
}

} // namespace JX::LevelCheck
