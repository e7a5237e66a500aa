/*
 * Returns a pointer into a table of the four modes that lives as long as the program, indexed by
 * mode number; null outside 0..3. The time limits are in seconds: 600, 1800 and 86400.
 */
#include "game/rules/GameModes.h"

namespace Tolvik {

const GameMode* game_mode(int32_t mode)
{
    static const GameMode modes[mode_count] = {
        {"fb_dorurevarar", "mode_desc_casino", "DORUREVARAR", 0.0f},
        {"fb_10min", "mode_desc_10min", "CHALLENGE10", 600.0f},
        {"fb_30min", "mode_desc_30min", "CHALLENGE30", 1800.0f},
        {"fb_marathon", "mode_desc_marathon", "CHALLENGEWEEKLY", 86400.0f},
    };
    return mode >= 0 && mode < mode_count ? &modes[mode] : nullptr;
}

} // namespace Tolvik
