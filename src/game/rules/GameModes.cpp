#include "game/rules/GameModes.h"

namespace Tolvik {

const GameMode* game_mode(int32_t mode)
{
    static const GameMode modes[mode_count] = {
        {"Dorur Evarar", "DORUREVARAR", 0.0f},
        {"10 Minutes Challenge", "CHALLENGE10", 600.0f},
        {"30 Minutes Challenge", "CHALLENGE30", 1800.0f},
        {"Weekly Challenge", "CHALLENGEWEEKLY", 86400.0f},
    };
    return mode >= 0 && mode < mode_count ? &modes[mode] : nullptr;
}

} // namespace Tolvik
