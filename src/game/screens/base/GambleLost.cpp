/*
 * Holds the gamble-lost flag in a single file-local value behind a getter and a setter.
 */
#include "game/screens/base/GambleLost.h"

namespace Tolvik {

namespace {
bool lost = false;
}

bool gamble_lost()
{
    return lost;
}

void set_gamble_lost(bool value)
{
    lost = value;
}

} // namespace Tolvik
