#include "game/screens/menus/Quorvane.h"

#include "app/GameManager.h"
#include "appcore/Input.h"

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
    // Pointer events come only from buttons pressed, held or let go: the player clicked.
    if (IsFinished(Slot_Main, false) || input->eventsLastFrame() > 0)
        GoOn();
}

bool Quorvane::HandleEvent(int code)
{
    if (code != JX::Input::Code_Back && code != JX::Input::Code_Confirm)
        return false;
    GoOn();
    return true;
}

void Quorvane::GoOn()
{
    manager->SwitchTo(next_);
}

} // namespace Tolvik
