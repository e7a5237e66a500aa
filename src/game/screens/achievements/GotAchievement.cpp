/*
 * Fills the achievement pop-up from the presenter's process-wide news. It writes the first
 * achievement's title, description and medal, then a list of all of them with descriptions and
 * their count, and hands that count to enter_with_reward. post_news shares the same news.
 */
#include "game/screens/achievements/GotAchievement.h"

#include "appcore/LocaleManager.h"
#include "game/rules/AchievementTable.h"
#include "game/screens/achievements/AchievementPresenter.h"
#include "game/screens/achievements/MedalPicture.h"
#include "layout/Layout.h"
#include "online/Facebook.h"

namespace Tolvik {

GotAchievement::GotAchievement()
    : SharedRewardScreen(id)
{
}

bool GotAchievement::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_gotachievement.xml", "layout_exit_sub.xml", nullptr, nullptr);
    const AchievementNews& news = AchievementPresenter::presented_news();
    const uint32_t shown = news.first();
    // Only an id inside the achievement table fills the title, description and medal; otherwise
    // those keep what the layout has.
    if (shown < achievement_count) {
        set_text("arch_title", locale->textOf(achievement_title_key(shown).c_str()).c_str());
        set_text("arch_desc", locale->textOf(achievement_description_key(shown).c_str()).c_str());
        if (JX::Layout* layout = main_layout())
            write_medal_place(*layout, "medal", shown);
    }
    // With "%s" as the format, each line is the bare title, followed by ": " and the description.
    news.write_lines(list_, "%s", true);
    set_text("arch_list", list_.c_str());
    if (JX::Layout* layout = main_layout())
        layout->SetVariableInt("arch_count", static_cast<int>(news.count()));
    // The reward is sized by the number of achievements shown, and loaded is passed through to the
    // base.
    return enter_with_reward(loaded, news.count());
}

void GotAchievement::post_news()
{
    AchievementPresenter::presented_news().share(*sharing);
}

} // namespace Tolvik
