/*
 * Shows the pay table as a modal screen with the Rules screen registered as its child. Enter loads
 * the layouts and writes every hand's multiplier once. Update keeps both buttons active each
 * frame: "close" closes this screen, and "rules" opens Rules over it.
 */
#include "game/screens/poker/WinningTable.h"

#include "appcore/LocaleManager.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/menus/Rules.h"
#include "layout/Layout.h"

#include <new>

namespace Tolvik {

WinningTable::WinningTable()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
    Children().RegisterState(new (std::nothrow) Rules);
}

bool WinningTable::Enter()
{
    // Over a side game the table is only looked at: the gamble goes on.
    if (const GameState* parent = Parent(); parent && parent->Id() == screen_poker)
        set_gamble_lost(true);
    // The layout result is checked only after the base Enter, so the texts and the base still run
    // when a layout fails to load.
    const bool loaded = LoadLayouts("layout_enter_sub.xml", "layout_wt_poker.xml", "layout_exit_sub.xml", nullptr, nullptr);
    write_texts();
    return StateWithButtons::Enter() && loaded;
}

void WinningTable::write_texts()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // "multi0" … "multi9", and "multi:" for the lucky hand.
    char name[] = "multi0";
    // The ranks must run without gaps from hand_nothing, so that each rank gives one character, as
    // rank 3 gives "multi3".
    for (int32_t rank = hand_nothing; rank <= hand_lucky; ++rank) {
        name[5] = static_cast<char>('0' + rank);
        layout->GetVariable(name).format("%s%u", locale->textOf("betx").c_str(), hand_info(rank).pay_multiplier);
    }
}

void WinningTable::Update()
{
    StateWithButtons::Update();
    set_button_state("close", 1);
    set_button_state("rules", 1);
    // While Rules is open, a click on this table is not read.
    if (sub_screen_open())
        return;
    if (clicked("close")) {
        reset_button("close", false);
        close();
    } else if (clicked("rules")) {
        reset_button("rules", false);
        open(screen_rules);
    }
}

} // namespace Tolvik
