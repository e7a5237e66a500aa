#include "app/GameState.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "core/NameHash.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "layout/Tutorials.h"

#include <new>

namespace JX {

namespace {

constexpr uint32_t finishedVariable = nameHash("finished");
// Layouts that declare it learn whether the player asked for reduced motion (1) or not (0).
constexpr uint32_t reducedMotionVariable = nameHash("reducedmotion");
// Layouts that declare it learn whether the player chose the four-colour cards (1) or not (0).
constexpr uint32_t fourColourVariable = nameHash("fourcolour");
// Layouts that declare it learn whether the player's latest input came from a game controller
// (1) or the keyboard and mouse (0), so that buttons show the controller's glyphs or the keys.
constexpr uint32_t padVariable = nameHash("pad");
constexpr int transitionSlots[] = {GameState::Slot_Enter, GameState::Slot_Leave};

// Read without creating the variable in layouts that never set it.
uint32_t finishedVariableOf(Layout& layout)
{
    if (!layout.HasVariable(finishedVariable))
        return 0;
    return static_cast<uint32_t>(layout.GetVariable(finishedVariable).toInt());
}

// A layout without animations (an empty file, or one that failed to load) never sets
// "finished", so it counts as finished rather than holding a switch for ever.
uint32_t finishedValue(Layout& layout)
{
    return layout.animations.empty() ? 1 : finishedVariableOf(layout);
}

// A modal sub-screen (a dialog) is open or opening over the state and takes the keys from it.
bool DialogTakesKeys(const GameState& state)
{
    const GameState* child = state.Children().CurrentOrPending();
    return child && (child->Flags() & GameState::Flag_Modal) && !(state.Flags() & GameState::Flag_KeepInputUnderModal);
}

} // namespace

GameState::GameState(int id)
    : manager(GameManager::Instance())
    , input(&manager->GetInput())
    , sound(manager->GetSound())
    , music(manager->GetMusic())
    , resources(&manager->GetResources())
    , leaderboards(&manager->GetLeaderboards())
    , settings(&manager->GetSettings())
    , locale(&manager->GetLocale())
    , sharing(&manager->GetSharing())
    , children_(this, *manager, *resources)
    , id_(id)
{
}

GameState::~GameState()
{
    for (Layout*& layout : layouts) {
        delete layout;
        layout = nullptr;
    }
}

// ---- Default operations ----

void GameState::DrawTransitions()
{
    // The hint goes over every screen of the tree once, so the top-level screen draws it.
    if (!parent_)
        manager->GetTutorials().Draw();
    for (int slot : transitionSlots) {
        Layout* layout = layouts[slot];
        const bool covering = slot == Slot_Leave && leaving_;
        if (!layout || (finished[slot] && !covering))
            continue;
        if (!finished[slot]) {
            IsFinished(slot, false);
            if (finished[slot])
                transitionsDone |= 1u << slot;
        }
        layout->Draw();
    }
}

bool GameState::Enter()
{
    return true;
}

void GameState::Leave()
{
    leaving_ = false;
    children_.Clear();
    for (Layout*& layout : layouts) {
        delete layout;
        layout = nullptr;
    }
}

void GameState::Update()
{
    if (transitionsDone != 0) {
        if (freeTransitions)
            ReleaseFinishedTransitions();
        transitionsDone = 0;
    }
    Input* layoutInput = LayoutInput();
    const bool dialogTakesKeys = DialogTakesKeys(*this);
    for (int slot = 0; slot < SlotCount; ++slot) {
        Layout* layout = layouts[slot];
        if (layout) {
            ShowPlayerChoices(*layout);
            // The focus glow shows only where the keys go, never under a dialog's backdrop.
            layout->focusShown = !dialogTakesKeys;
        }
        if (layout && finishedVariableOf(*layout) == 0)
            layout->Update(HastenedSlot(slot) ? AnimationStep() : step, layoutInput);
        // Inside a parent, only the main layout and the enter transition take input.
        if (parent_ && slot == Slot_Enter)
            layoutInput = nullptr;
    }
    UpdateFade();
}

void GameState::ShowPlayerChoices(Layout& layout) const
{
    const struct {
        uint32_t variable;
        bool on;
    } choices[] = {
        {reducedMotionVariable, manager->IsMotionReduced()},
        {fourColourVariable, manager->AreCardsFourColour()},
        {padVariable, manager->GetInput().lastDevice() == Input::Device::Pad},
    };
    for (const auto& choice : choices) {
        if (layout.HasVariable(choice.variable))
            layout.SetVariableInt(choice.variable, choice.on ? 1 : 0);
    }
}

float GameState::AnimationStep() const
{
    return step * manager->GetAnimationSpeed();
}

bool GameState::HastenedSlot(int slot) const
{
    return slot == Slot_Enter || slot == Slot_Leave || (flags & Flag_GameSpeed) != 0;
}

bool GameState::AwaitsPlayer()
{
    return IsFinished(Slot_Enter, true) && IsFinished(Slot_Leave, true);
}

void GameState::Draw()
{
    const bool backgroundDrew = !layouts[Slot_Background] || layouts[Slot_Background]->Draw();
    if (backgroundDrew)
        DrawAfterBackground();
    const bool mainDrew = !layouts[Slot_Main] || layouts[Slot_Main]->Draw();
    if (mainDrew)
        DrawAfterMain();
    const bool overlayDrew = layouts[Slot_Overlay] && layouts[Slot_Overlay]->Draw();
    if (mainDrew || overlayDrew) {
        if (GameState* child = children_.Current())
            child->Draw();
    }
    DrawTransitions();
}

void GameState::DrawAfterBackground() { }

void GameState::DrawAfterMain() { }

void GameState::Resize(int width, int height, float aspect, float displayFactor)
{
    if (GameState* child = children_.Current())
        child->Resize(width, height, aspect, displayFactor);
}

void GameState::ChildChanged(GameState*) { }

void GameState::Suspend()
{
    if (GameState* child = children_.Current())
        child->Suspend();
}

void GameState::Resume()
{
    if (GameState* child = children_.Current())
        child->Resume();
}

bool GameState::HandleEvent(int)
{
    return false;
}

void GameState::Relayout()
{
    for (Layout*& layout : layouts)
        Layout::Reload(layout);
    if (GameState* child = children_.Current())
        child->Relayout();
}

bool GameState::PrepareLeave(int)
{
    return true;
}

// ---- Layouts ----

TString GameState::TransitionPath(int slot, const TString& path) const
{
    // With reduced motion a screen comes and goes with a plain fade (sub-screens fade already).
    if (parent_ || !manager->IsMotionReduced() || path.empty() || (slot != Slot_Enter && slot != Slot_Leave))
        return path;
    return PathBuilder::instance().resolve(
        slot == Slot_Enter ? "layout_enter_fade.xml" : "layout_exit_fade.xml", PathBuilder::Slot_Resources);
}

Layout* GameState::LoadLayout(int slot, const char* path)
{
    Layout* layout = new (std::nothrow)
        Layout(manager->GetLayoutSound(), manager->GetLayoutMusic(), manager->GetLayoutLeaderboards());
    if (!layout)
        return nullptr;
    // The resolved path is a scratch text that the loader's own lookups would overwrite.
    const TString resolved = PathBuilder::instance().resolve(path ? path : "", PathBuilder::Slot_Resources);
    // An unreadable file leaves the layout empty, and an empty layout counts as finished,
    // so a missing file never holds the game.
    static_cast<void>(LayoutFromXML::Load(*layout, TransitionPath(slot, resolved).c_str(), false));
    if (slot >= 0 && slot < SlotCount) {
        delete layouts[slot];
        layouts[slot] = layout;
        finished[slot] = 1;
        if (slot == Slot_Leave)
            leaving_ = false;
    }
    if (!(flags & Flag_NoTimerReset))
        manager->ResetFrameTimer();
    return layout;
}

bool GameState::LoadLayouts(
    const char* enter, const char* main, const char* leave, const char* background, const char* overlay)
{
    const struct {
        int slot;
        const char* path;
    } loads[] = {{Slot_Enter, enter}, {Slot_Main, main}, {Slot_Leave, leave}, {Slot_Background, background},
        {Slot_Overlay, overlay}};
    bool all = true;
    for (const auto& load : loads)
        if (load.path && !LoadLayout(load.slot, load.path))
            all = false;
    return all;
}

void GameState::StartLayout(int slot)
{
    Layout* layout = GetLayout(slot);
    if (!layout)
        return;
    if (!layout->activated)
        layout->Activate();
    else
        layout->Reactivate();
    if (!(flags & Flag_NoTimerReset))
        manager->ResetFrameTimer();
    layout->PlayAnimation("main");
    layout->time = 0.0f;
    finished[slot] = 0;
    // Entering ends any leaving; starting the leave transition begins it.
    if (slot == Slot_Enter || slot == Slot_Leave)
        leaving_ = slot == Slot_Leave;
}

bool GameState::IsFinished(int slot, bool cachedOnly)
{
    Layout* layout = GetLayout(slot);
    if (!layout)
        return true;
    if (finished[slot] || cachedOnly)
        return finished[slot] != 0;
    finished[slot] = finishedValue(*layout);
    return false;
}

bool GameState::WantsFullWindow() const
{
    if (flags & Flag_FullWindow)
        return true;
    return (flags & Flag_FullWindowIfLayoutAsks) && layouts[Slot_Main] && layouts[Slot_Main]->fullWindow;
}

// ---- Helpers ----

Input* GameState::LayoutInput() const
{
    if (DialogTakesKeys(*this))
        return nullptr;
    // A showing hint takes the touches and keys that dismiss it.
    if (manager->GetTutorials().IsModal())
        return nullptr;
    return input;
}

void GameState::ReleaseFinishedTransitions()
{
    for (int slot : transitionSlots)
        if (layouts[slot] && finished[slot] && !(slot == Slot_Leave && leaving_))
            layouts[slot]->Release();
    resources->purge();
}

void GameState::UpdateFade()
{
    if (!layouts[Slot_Main])
        return;
    float fade = 1.0f;
    if (!IsFinished(Slot_Enter, true))
        fade = layouts[Slot_Enter]->GetFade();
    else if (leaving_ && layouts[Slot_Leave])
        fade = layouts[Slot_Leave]->GetFade();
    for (int slot : {Slot_Main, Slot_Background, Slot_Overlay})
        if (layouts[slot])
            layouts[slot]->SetFade(fade);
}

void GameState::ShareFullWindow()
{
    if (!layouts[Slot_Main])
        return;
    for (Layout* layout : layouts)
        if (layout)
            layout->fullWindow = layouts[Slot_Main]->fullWindow;
}

} // namespace JX
