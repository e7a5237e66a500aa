/*
 * Shared side-game screen work: Enter clears the gamble-lost flag and loads the heart transition
 * layout with the game's own. open_result and leave_after_loss move between the result screens and
 * the poker table. show_prize writes a prize text into the layout.
 */
#include "game/screens/sidegames/SideGameScreen.h"

#include "app/GameManager.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"

namespace Tolvik {

SideGameScreen::SideGameScreen(int id, const char* layout_file)
    : StateWithStatusBar(id)
    , layout_file_(layout_file)
{
}

bool SideGameScreen::Enter()
{
    // Called only so the card renderer exists before the layouts load.
    Cards::instance();
    // A visit starts afresh: a flag left from an earlier loss would send the game straight back.
    set_gamble_lost(false);
    const bool loaded = LoadLayouts("layout_enter_heart.xml", layout_file_, nullptr, nullptr, nullptr);
    // The base Enter runs even when loading failed, but both must succeed for Enter to return
    // true.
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
    // Each blocker makes it return without switching; callers call it every frame, so it switches
    // once nothing blocks. While bankrupt it never switches.
    if (controller().game().bankrupt || switching_screens() || sub_screen_open() || TutorialHints::current().showing())
        return;
    manager->SwitchTo(screen_poker);
}

void SideGameScreen::show_prize(const char* name, int64_t steps)
{
    JX::Layout* layout = main_layout();
    const uint32_t hash = JX::nameHash(name);
    if (!layout || !layout->HasVariable(hash))
        return;
    const GameplayController& game = controller();
    prize_text_.clear();
    if (steps != 0)
        append_prize(prize_text_, game.win_sum(), game.win_sum_after_adding(steps));
    JX::TString& shown = layout->GetVariable(hash);
    if (!(shown == prize_text_))
        shown = prize_text_;
}

} // namespace Tolvik
