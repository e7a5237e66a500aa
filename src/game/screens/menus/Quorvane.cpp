#include "game/screens/menus/Quorvane.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "core/NameHash.h"
#include "data/PathBuilder.h"
#include "layout/LayoutFromXML.h"

#include <new>

namespace Tolvik {

namespace {
// Set by the layout once nothing of it moves any more.
constexpr uint32_t still = JX::nameHash("still");
// The music's volume at the start and at the end of a transition.
constexpr uint32_t vol_start = JX::nameHash("vol_start");
constexpr uint32_t vol_end = JX::nameHash("vol_end");
} // namespace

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
    const bool loaded = LoadLayouts(nullptr, "layout_quorvane.xml", "layout_exit_box.xml", nullptr, nullptr);
    // The jingle fades out with whichever leave transition plays: the box, or the plain fade
    // that takes its place with reduced motion.
    if (JX::Layout* leave = GetLayout(Slot_Leave)) {
        leave->SetVariableInt(vol_start, 1);
        leave->SetVariableInt(vol_end, 0);
    }
    return loaded;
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
    const JX::TString path = JX::PathBuilder::instance().resolve(file, JX::PathBuilder::Slot_Resources);
    if (!ahead_ || !JX::LayoutFromXML::Load(*ahead_, path.c_str(), false)) {
        ahead_.reset();
        return;
    }
    // Loading takes the resources only of a layout marked to preload; activating takes them.
    ahead_->Activate();
}

void Quorvane::Update()
{
    JX::Layout* layout = GetLayout(Slot_Main);
    if (nextLayout_ && layout && layout->GetVariable(still).toInt() != 0)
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
