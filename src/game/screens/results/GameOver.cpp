/*
 * Shows the bankrupt screen and holds two helpers shared with GameFinished. leave_result_screen
 * turns a "close" click into a switch of screens. draw_result_chart draws the chart only for the
 * "stats" item.
 */
#include "game/screens/results/GameOver.h"

#include "app/GameManager.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"

namespace Tolvik {

GameOver::GameOver()
    : StateWithButtons(id)
{
}

bool GameOver::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_chip2.xml", "layout_gameover.xml", "layout_enter_chip2.xml", nullptr, nullptr);
    return StateWithButtons::Enter() && loaded;
}

void GameOver::Update()
{
    StateWithButtons::Update();
    leave_result_screen(*this, *manager);
}

void GameOver::draw_item(JX::Layout_Item& item, const char*)
{
    draw_result_chart(*this, item);
}

void leave_result_screen(StateWithButtons& screen, JX::GameManager& manager)
{
    if (!screen.clicked("close"))
        return;
    // Resetting the click keeps it from being taken again.
    screen.reset_button("close", false);
    // The main menu is chosen only when it is registered with the manager.
    manager.SwitchTo(manager.GetStates().Find(screen_main_menu) ? screen_main_menu : screen_quit);
}

void draw_result_chart(StateWithButtons& screen, const JX::Layout_Item& item)
{
    if (item.name == JX::nameHash("stats"))
        screen.draw_chart(item, screen.GetLayout(JX::GameState::Slot_Main)->GetFade());
}

} // namespace Tolvik
