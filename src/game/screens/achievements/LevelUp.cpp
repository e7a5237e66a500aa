/*
 * Fills the level-up pop-up: the reached level as text and as a layout value, the bet limit, and
 * the level achievements taken from the leaderboards store, one line each. post_news shares the
 * level text and then those achievements.
 */
#include "game/screens/achievements/LevelUp.h"

#include "appcore/LocaleManager.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"
#include "game/rules/TextFormat.h"
#include "layout/Layout.h"
#include "online/Facebook.h"
#include "online/Leaderboards.h"

namespace Tolvik {

LevelUp::LevelUp()
    : SharedRewardScreen(id)
{
}

bool LevelUp::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_levelup.xml", "layout_exit_sub.xml", nullptr, nullptr);
    const uint32_t level = controller().experience();
    JX::TString number;
    number.format("%u", level);
    format_with_argument(reached_, locale->textOf("exp_reached").c_str(), number.c_str());
    if (JX::Layout* layout = main_layout())
        layout->SetVariableInt("exp", static_cast<int>(level));
    set_text("exp_reached", reached_.c_str());
    set_text("bet_limit", controller().bet_limit_text().c_str());
    // news_ is filled before the list is written, since write_lines reads it.
    take_level_achievements(level);
    news_.write_lines(list_, locale->textOf("got_with_level").c_str(), false);
    set_text("arch_list", list_.c_str());
    // The reward counts the level itself plus each achievement taken, so two achievements give 1 +
    // 2 = 3.
    return enter_with_reward(loaded, 1 + news_.count());
}

void LevelUp::take_level_achievements(uint32_t level)
{
    news_.clear();
    // Every level achievement at or below the level is tried. Only those for which
    // TakeNotification returns true join the news, and without a leaderboards store none do.
    for (const LevelAchievement& entry : level_achievements())
        if (entry.level <= level && leaderboards && leaderboards->TakeNotification(entry.achievement))
            news_.add(entry.achievement);
}

void LevelUp::post_news()
{
    // reached_ is the text Enter formatted, so this relies on Enter having run first.
    sharing->PostLevelUp(reached_.c_str());
    news_.share(*sharing);
}

} // namespace Tolvik
