#include "game/screens/sidegames/SideGameScreen.h"

#include "app/GameManager.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"

namespace Tolvik {

SideGameScreen::SideGameScreen(int id, const char* layout_file)
    : StateWithStatusBar(id)
    , layout_file_(layout_file)
{
}

bool SideGameScreen::Enter()
{
    Cards::instance();
    // A visit starts afresh: a flag left from an earlier loss would send the game straight back.
    set_gamble_lost(false);
    const bool loaded = LoadLayouts("layout_enter_heart.xml", layout_file_, nullptr, nullptr, nullptr);
    return StateWithStatusBar::Enter() && loaded;
}

void SideGameScreen::open_result(bool won)
{
    if (!won)
        set_gamble_lost(true);
    open(won ? screen_side_game_won : screen_side_game_lost);
}

void SideGameScreen::leave_after_loss()
{
    if (controller().game().bankrupt || switching_screens() || sub_screen_open() || TutorialHints::current().showing())
        return;
    manager->SwitchTo(screen_poker);
}

} // namespace Tolvik
