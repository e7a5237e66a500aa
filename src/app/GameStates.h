// GameStates: a stack of game states: the states registered with it (which it owns), the
// running one and one pending switch. A switch request plays the running state's leave
// transition; the switch is carried out once that has finished. The game manager owns the
// root stack, each state the stack of its children. User-interface thread only.
#pragma once

#include "core/Array.h"

#include <cstddef>

namespace JX {

class GameManager;
class GameState;
class MusicManager;
class Resources;
class SoundManager;

class GameStates {
public:
    // The exit code of the process when a state id is registered twice.
    static constexpr int duplicateIdExitCode = -1111;

    // owner: the state whose children these are; null for the root stack.
    GameStates(GameState* owner, GameManager& manager, Resources& resources);
    GameStates(const GameStates&) = delete;
    GameStates& operator=(const GameStates&) = delete;
    ~GameStates() = default;

    // Takes ownership. A state whose id is already registered is deleted and the process
    // ends at once with duplicateIdExitCode.
    void RegisterState(GameState* state);
    // Asks for a switch to the state of that id and starts the running state's leave
    // transition. Ignored while a switch is pending, for the running state's own id, or when
    // the running state refuses. An unregistered id empties the stack once the transition ends.
    // -1 empties the stack at once. Answers the pending state.
    GameState* SwitchTo(int id);
    // The running state leaves; nothing is running, pending or previous afterwards.
    void Clear();
    // Deletes every registered state without letting any leave (the game is shutting down).
    void DeleteAll();

    // Carries out the pending switch once the running state's leave transition has finished:
    // the old state leaves (its sounds and, unless it keeps them, its songs are released and
    // the registry purged as its unload policy says), the new one enters, starts its layouts
    // and updates once with the step. True when a state was entered.
    bool CarryOutSwitch(float step, SoundManager* sound, MusicManager* music);
    // Updates the running state with the step, then carries out its children's pending switch
    // or updates its children.
    void Update(float step);

    GameState* Current() const { return current_; }
    GameState* Pending() const { return pending_; }
    GameState* CurrentOrPending() const { return current_ ? current_ : pending_; }
    // The running state's id, else the pending one's, else -1.
    int CurrentId() const;
    // The state that ran before the last switch; after the first switch, the state entered.
    GameState* Previous() const { return previous_; }
    bool IsSwitching() const { return switching_; }
    GameState* Find(int id) const;
    size_t Count() const { return registered_.count(); }
    GameState* Owner() const { return owner_; }

private:
    // Leaves the running state; answers whether the registry still has to be purged afterwards.
    bool LeaveCurrent(SoundManager* sound, MusicManager* music);
    void EnterCurrent(bool purgeAfterEntering, float step);

    GameState* current_ = nullptr;
    GameState* pending_ = nullptr;
    GameState* previous_ = nullptr;
    Array<GameState*, DeletePolicy_Delete> registered_;
    bool switching_ = false;
    Resources& resources_;
    GameState* owner_;
    GameManager& manager_;
};

} // namespace JX
