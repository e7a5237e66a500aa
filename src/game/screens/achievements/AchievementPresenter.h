// AchievementPresenter: shows earned achievements over the playing screen. The leaderboards
// store offers it each queued unlock; it opens the pop-up (GotAchievement) on the running
// top-level screen when that screen is quiet, takes every further unlock offered before the
// pop-up has opened into the same pop-up, and remembers which achievements the pop-up shows.
// Owned by the achievements screen, which installs it at start-up; user-interface thread only.
#pragma once

#include "game/screens/achievements/AchievementNews.h"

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

    // The store's presenter callback: true when the pop-up was opened for the achievement, or
    // when the achievement joins the pop-up opened for an earlier one that has not opened yet;
    // false (the store keeps it queued) while screens switch, another sub-screen or a hint is
    // showing, or the running screen has no pop-up.
    bool present(JX::Leaderboard_Achievement* achievement);

    // The achievements the pop-up shows, the first one alone before the first pop-up.
    // Process-wide.
    static const AchievementNews& presented_news();
    // The first of them; no_achievement before the first pop-up.
    static uint32_t presented() { return presented_news().first(); }
    // The pop-up shows this one achievement.
    static void set_presented(uint32_t achievement);

private:
    JX::GameManager& manager_;
};

} // namespace Tolvik
