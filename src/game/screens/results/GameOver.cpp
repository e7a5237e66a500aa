#include "game/screens/results/GameOver.h"

#include "app/GameManager.h"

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

void leave_result_screen(StateWithButtons& screen, JX::GameManager& manager)
{
    if (!screen.clicked("close"))
        return;
    screen.reset_button("close", false);
    manager.SwitchTo(manager.GetStates().Find(screen_main_menu) ? screen_main_menu : screen_quit);
}

} // namespace Tolvik
