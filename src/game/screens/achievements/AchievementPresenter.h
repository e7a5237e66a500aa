// AchievementPresenter: shows an earned achievement over the playing screen. The leaderboards
// store offers it each queued unlock; it opens the pop-up (GotAchievement) on the running
// top-level screen when that screen is quiet, and remembers which achievement the pop-up
// shows. Owned by the achievements screen, which installs it at start-up; user-interface
// thread only.
#pragma once

#include <cstdint>

namespace JX {
class GameManager;
struct Leaderboard_Achievement;
} // namespace JX

namespace Tolvik {

class AchievementPresenter {
public:
    explicit AchievementPresenter(JX::GameManager& manager)
        : manager_(manager)
    {
    }

    // The store's presenter callback: true when the pop-up was opened for the achievement;
    // false (the store keeps it queued) while screens switch, a sub-screen or a hint is
    // showing, or the running screen has no pop-up.
    bool present(JX::Leaderboard_Achievement* achievement);

    // The achievement the pop-up shows; no_achievement before the first one. Process-wide.
    static uint32_t presented();
    static void set_presented(uint32_t achievement);

private:
    JX::GameManager& manager_;
};

} // namespace Tolvik
