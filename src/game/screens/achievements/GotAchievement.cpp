#include "game/screens/achievements/GotAchievement.h"

#include "appcore/LocaleManager.h"
#include "game/rules/AchievementTable.h"
#include "game/screens/achievements/AchievementPresenter.h"
#include "game/screens/achievements/MedalPicture.h"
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
    const uint32_t shown = AchievementPresenter::presented();
    if (shown < achievement_count) {
        set_text("arch_title", locale->textOf(achievement_title_key(shown).c_str()).c_str());
        set_text("arch_desc", locale->textOf(achievement_description_key(shown).c_str()).c_str());
        if (JX::Layout* layout = main_layout())
            write_medal_place(*layout, "medal", shown);
    }
    return enter_with_reward(loaded);
}

void GotAchievement::post_news()
{
    const uint32_t shown = AchievementPresenter::presented();
    if (shown >= achievement_count)
        return;
    // Both texts are the text manager's, which keeps one string per key.
    const JX::TString& title = locale->textOf(achievement_title_key(shown).c_str());
    const JX::TString& description = locale->textOf(achievement_description_key(shown).c_str());
    sharing->PostAchievement(title.c_str(), description.c_str());
}

} // namespace Tolvik
