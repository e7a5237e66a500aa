/*
 * Shows the time-over screen with the layout for the controller's current mode and writes the
 * final cash once on entry. "close" and the "stats" chart go through the result helpers shared
 * with GameOver.
 */
#include "game/screens/results/GameFinished.h"

#include "app/GameManager.h"
#include "game/rules/GameplayController.h"
#include "game/screens/results/GameOver.h"

namespace Tolvik {

GameFinished::GameFinished()
    : StateWithButtons(id)
{
}

const char* GameFinished::layout_for_mode(int32_t mode)
{
    // Mode 2 gives "layout_timeover_30.xml"; 0 or any unlisted mode gives the game-over layout.
    switch (mode) {
    case 1:
        return "layout_timeover_10.xml";
    case 2:
        return "layout_timeover_30.xml";
    case 3:
        return "layout_timeover_marathon.xml";
    default:
        return "layout_gameover.xml";
    }
}

bool GameFinished::Enter()
{
    const bool loaded = LoadLayouts("layout_enter_chip1.xml", layout_for_mode(controller().current_mode()),
        "layout_exit_chip1.xml", nullptr, nullptr);
    set_text("cash", controller().cash_text().c_str());
    return StateWithButtons::Enter() && loaded;
}

void GameFinished::Update()
{
    StateWithButtons::Update();
    leave_result_screen(*this, *manager);
}

void GameFinished::draw_item(JX::Layout_Item& item, const char*)
{
    draw_result_chart(*this, item);
}

} // namespace Tolvik
