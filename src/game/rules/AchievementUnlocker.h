// AchievementUnlocker: the one call the card rules make into the achievements
// store, so that rating a hand needs no knowledge of the store. Implemented by
// whoever owns the store; user-interface thread only.
#pragma once

#include <cstdint>

namespace Tolvik {

class AchievementUnlocker {
public:
    virtual ~AchievementUnlocker() = default;

    // Unlocks an achievement by its number in the achievements table; unlocking
    // one already held does nothing.
    virtual void unlock_achievement(uint32_t achievement) = 0;
};

} // namespace Tolvik
