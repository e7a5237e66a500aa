#include "game/screens/achievements/AchievementPresenter.h"

#include "app/GameManager.h"
#include "app/GameState.h"
#include "game/rules/AchievementTable.h"
#include "game/screens/base/ScreenId.h"
#include "game/screens/base/TutorialHints.h"
#include "online/Leaderboard_Achievement.h"

namespace Tolvik {

namespace {
AchievementNews presented_achievements;
} // namespace

const AchievementNews& AchievementPresenter::presented_news()
{
    return presented_achievements;
}

void AchievementPresenter::set_presented(uint32_t achievement)
{
    presented_achievements.clear();
    presented_achievements.add(achievement);
}

bool AchievementPresenter::present(JX::Leaderboard_Achievement* achievement)
{
    JX::GameStates& states = manager_.GetStates();
    JX::GameState* screen = states.Current();
    if (!achievement || states.IsSwitching() || !screen)
        return false;
    JX::GameStates& sub_screens = screen->Children();
    // Achievements earned together (in one hand) come as one pop-up.
    const JX::GameState* pending = sub_screens.Pending();
    if (pending && !sub_screens.Current() && pending->Id() == screen_got_achievement) {
        presented_achievements.add(achievement->id);
        return true;
    }
    if (sub_screens.CurrentOrPending() || sub_screens.IsSwitching() || TutorialHints::current().showing())
        return false;
    // A screen without the pop-up would drop the achievement unseen; it waits for one that has it.
    if (!sub_screens.Find(screen_got_achievement))
        return false;
    set_presented(achievement->id);
    sub_screens.SwitchTo(screen_got_achievement);
    return true;
}

} // namespace Tolvik
