/*
 * Runs switches between game states on one stack. SwitchTo marks a pending state and starts the
 * running state's leave layout. CarryOutSwitch, called every frame, waits until that layout has
 * finished. It then makes the old state leave, releases its sounds and songs and purges resources
 * by its unload policy, and enters and starts the new state. Update drives the running state and
 * then its own child stack, so stacks nest. A child stack's switches are carried out with no sound
 * or music managers.
 */
#include "app/GameStates.h"

#include "app/GameManager.h"
#include "app/GameState.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "data/Resources.h"
#include "layout/Tutorials.h"

#include <cstdlib>

namespace JX {

GameStates::GameStates(GameState* owner, GameManager& manager, Resources& resources)
    : resources_(resources)
    , owner_(owner)
    , manager_(manager)
{
}

void GameStates::RegisterState(GameState* state)
{
    if (!state)
        return;
    if (Find(state->Id())) {
        // Two screens under one id is a programming error that must not reach the player.
        delete state;
        std::_Exit(duplicateIdExitCode);
    }
    state->parent_ = owner_;
    // A zero answer from append is treated as failure, and the state is deleted because the
    // registry would not own it.
    if (registered_.append(state) == 0)
        delete state;
}

GameState* GameStates::SwitchTo(int id)
{
    if (id == -1) {
        Clear();
        return nullptr;
    }
    // While a switch is under way, every request answers the first one's target, which may be
    // null.
    if (pending_ || switching_)
        return pending_;
    if (current_ && (current_->Id() == id || !current_->PrepareLeave(id)))
        return pending_;
    // An unregistered id gives null here, yet switching_ is still set, so the later switch leaves
    // the old state and enters nothing.
    pending_ = Find(id);
    switching_ = true;
    if (current_)
        current_->StartLayout(GameState::Slot_Leave);
    return pending_;
}

void GameStates::Clear()
{
    if (current_)
        current_->Leave();
    current_ = nullptr;
    pending_ = nullptr;
    previous_ = nullptr;
    switching_ = false;
}

void GameStates::DeleteAll()
{
    current_ = nullptr;
    pending_ = nullptr;
    previous_ = nullptr;
    switching_ = false;
    registered_.clear();
}

bool GameStates::CarryOutSwitch(float step, SoundManager* sound, MusicManager* music)
{
    if (!switching_)
        return false;
    // On the first switch there is no running state, so there is no leave transition to wait for.
    if (current_ && !current_->IsFinished(GameState::Slot_Leave, true))
        return false;
    bool purgeAfterEntering = false;
    if (current_) {
        purgeAfterEntering = LeaveCurrent(sound, music);
        previous_ = current_;
    } else {
        // With no state leaving, previous_ becomes the state being entered.
        previous_ = pending_;
    }
    current_ = pending_;
    pending_ = nullptr;
    switching_ = false;
    if (!current_) {
        if (purgeAfterEntering)
            resources_.purge();
        return false;
    }
    EnterCurrent(purgeAfterEntering, step);
    return true;
}

bool GameStates::LeaveCurrent(SoundManager* sound, MusicManager* music)
{
    GameState& old = *current_;
    old.Leave();
    if (sound)
        sound->releaseAll();
    const bool keep = (old.Flags() & GameState::Flag_Keep) != 0;
    if (music && !keep)
        music->releaseAll();
    const int policy = old.GetUnloadPolicy();
    // Any other case answers true, deferring the purge until the new state has entered.
    if (policy == GameState::Unload_AtOnce || (policy == GameState::Unload_ByKeepFlag && !keep)) {
        resources_.purge();
        return false;
    }
    return true;
}

void GameStates::EnterCurrent(bool purgeAfterEntering, float step)
{
    GameState& entered = *current_;
    // A new screen: the hint of the old one fades out and those waiting for it are dropped.
    if (!owner_) {
        Tutorials& tutorials = manager_.GetTutorials();
        tutorials.Close();
        tutorials.ClearQueue();
    }
    entered.Enter();
    manager_.ApplyStateViewport();
    entered.ShareFullWindow();
    if (purgeAfterEntering)
        resources_.purge();
    // Slot_Leave is not started here; SwitchTo starts it when the state is asked to go.
    for (int slot :
        {GameState::Slot_Enter, GameState::Slot_Main, GameState::Slot_Background, GameState::Slot_Overlay})
        entered.StartLayout(slot);
    if (owner_)
        owner_->ChildChanged(&entered);
    Update(step);
}

void GameStates::Update(float step)
{
    if (!current_)
        return;
    GameState& state = *current_;
    state.step = step;
    const GameState* child = state.children_.CurrentOrPending();
    if (child && (child->Flags() & GameState::Flag_PauseParent))
        state.step = 0.0f;
    state.Update();
    // In any one frame the children either carry out a switch or update, never both.
    if (!state.children_.CarryOutSwitch(step, nullptr, nullptr))
        state.children_.Update(step);
}

int GameStates::CurrentId() const
{
    const GameState* state = CurrentOrPending();
    return state ? state->Id() : -1;
}

GameState* GameStates::Find(int id) const
{
    for (GameState* state : registered_)
        if (state->Id() == id)
            return state;
    return nullptr;
}

} // namespace JX
