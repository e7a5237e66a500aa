#include "game/screens/menus/Quorvane.h"

#include "app/GameManager.h"

namespace Tolvik {

Quorvane::Quorvane()
    : GameState(id)
{
}

bool Quorvane::Enter()
{
    return LoadLayouts(nullptr, "layout_quorvane.xml", "layout_exit_box.xml", nullptr, nullptr);
}

void Quorvane::Update()
{
    GameState::Update();
    if (IsFinished(Slot_Main, false))
        manager->SwitchTo(screen_main_menu);
}

} // namespace Tolvik
