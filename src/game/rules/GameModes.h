// The four game modes of the casino: the open-ended mode and three timed
// challenges, each with its own saved game and score table. Constant data;
// any thread.
#pragma once

#include <cstdint>

namespace Tolvik {

constexpr int32_t mode_count = 4;
// The open-ended mode, played without a time limit.
constexpr int32_t open_mode = 0;
// The mode value of the live game and of the current mode before a mode is chosen.
constexpr int32_t no_mode = 4;

struct GameMode {
    // Text keys of the mode's title (also the caption of a shared result) and description.
    const char* title_key;
    const char* description_key;
    // The score table's name, locally and at the online score service.
    const char* leaderboard_id;
    // Seconds a game of this mode lasts; 0 for the open mode, whose clock counts up.
    float time_limit;
};

// The mode's description; null outside 0..3.
const GameMode* game_mode(int32_t mode);

constexpr bool is_timed_mode(int32_t mode)
{
    return mode >= 1 && mode < mode_count;
}

} // namespace Tolvik
