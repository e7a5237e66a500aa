/*
 * Fades the farewell layout in and, once the main layout has finished, asks the manager to quit.
 */
#include "game/screens/menus/Quit.h"

#include "app/GameManager.h"

namespace Tolvik {

Quit::Quit()
    : GameState(id)
{
}

bool Quit::Enter()
{
    return LoadLayouts("layout_enter_fade.xml", "layout_quit.xml", nullptr, nullptr, nullptr);
}

void Quit::Update()
{
    GameState::Update();
    if (IsFinished(Slot_Main, false))
        manager->Quit();
}

} // namespace Tolvik
