// Leaderboard_Achievement: one achievement of the leaderboards store — its
// number, the text keys of its title and description, its id at the platform,
// and whether it is earned. Owned by Leaderboards; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

class Leaderboards;

struct Leaderboard_Achievement {
    uint32_t id = 0;
    TString nameKey;
    TString descriptionKey;
    TString platformId;
    // Sum of the name hashes of the three texts.
    uint32_t key = 0;
    bool unlocked = false;
    // Confirmed by an online sync.
    bool synced = false;
    Leaderboards* owner = nullptr;
};

} // namespace JX
