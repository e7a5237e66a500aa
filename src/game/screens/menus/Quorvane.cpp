#include "game/screens/menus/Quorvane.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "layout/LayoutFromXML.h"

#include <new>

namespace Tolvik {

Quorvane::Quorvane(int next, const char* nextLayout)
    : GameState(id)
    , next_(next)
    , nextLayout_(nextLayout)
{
    // What was taken ahead outlives the splash until the next screen holds it.
    unloadPolicy = Unload_AfterNextEntered;
}

bool Quorvane::Enter()
{
    return LoadLayouts(nullptr, "layout_quorvane.xml", "layout_exit_box.xml", nullptr, nullptr);
}

void Quorvane::Leave()
{
    ahead_.reset();
    GameState::Leave();
}

void Quorvane::TakeNextScreensResources()
{
    // Once: a file that does not load is not tried again.
    const char* file = nextLayout_;
    nextLayout_ = nullptr;
    // Without sound and music: the next screen registers its own, and nothing plays from here.
    ahead_.reset(new (std::nothrow) JX::Layout(nullptr, nullptr, nullptr));
    if (ahead_ && !JX::LayoutFromXML::Load(*ahead_, file, false))
        ahead_.reset();
}

void Quorvane::Update()
{
    // Not before the first frame, which should show the splash as soon as it can.
    if (nextLayout_ && manager->GetFramesDrawn() > 0)
        TakeNextScreensResources();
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
