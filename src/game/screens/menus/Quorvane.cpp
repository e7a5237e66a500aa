#include "game/screens/menus/Quorvane.h"

#include "app/GameManager.h"

namespace Tolvik {

Quorvane::Quorvane(int next)
    : GameState(id)
    , next_(next)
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
        manager->SwitchTo(next_);
}

} // namespace Tolvik
