// GameState: one screen of the game (a menu, a table, a pop-up): up to five layouts loaded
// from files and a stack of child states of its own. Derived states load their layouts on
// entering and talk to them through layout variables. Owned by the stack it is registered
// with; user-interface thread only.
#pragma once

#include "app/GameStates.h"
#include "core/TString.h"

#include <cstdint>

namespace JX {

class GameManager;
class Input;
class Layout;
class Facebook;
class Leaderboards;
class LocaleManager;
class MusicManager;
class Resources;
class Settings;
class SoundManager;

class GameState {
public:
    enum LayoutSlot : int {
        Slot_Main = 0,
        Slot_Enter = 1,
        Slot_Leave = 2,
        Slot_Background = 3,
        Slot_Overlay = 4,
        SlotCount = 5,
    };

    enum Flag : uint32_t {
        // Music plays on into the next state; resources are purged after it has entered.
        Flag_Keep = 0x01,
        // While this state is its parent's current or pending child, the parent's layouts get no input.
        Flag_Modal = 0x02,
        // The layouts keep their input under a modal child.
        Flag_KeepInputUnderModal = 0x04,
        // The viewport covers the whole window instead of the letterboxed design area.
        Flag_FullWindow = 0x08,
        // Full window when the main layout asks for it.
        Flag_FullWindowIfLayoutAsks = 0x10,
        // Loading and starting layouts leave the frame timer alone.
        Flag_NoTimerReset = 0x20,
        // While this state is its parent's current or pending child, the parent's step is 0.
        Flag_PauseParent = 0x40,
        // All its layouts' animations, not only the transitions, run at the game speed.
        Flag_GameSpeed = 0x80,
    };

    // When leaving purges the resource registry: 0 as the keep flag says, 1 after the next
    // state has entered (resources both use stay loaded), 2 at once.
    enum UnloadPolicy : int {
        Unload_ByKeepFlag = 0,
        Unload_AfterNextEntered = 1,
        Unload_AtOnce = 2,
    };

    // Takes the game manager's services; no layouts, no parent, an empty child stack.
    explicit GameState(int id);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
    // Destroys the layouts, then the child stack with every state registered in it.
    virtual ~GameState();

    // ---- Operations a derived state may override ----

    // A top-level state draws the tutorial hint over the tree first; then the enter and leave
    // transitions while they play, on top of everything.
    virtual void DrawTransitions();
    // Derived states load their layouts here.
    virtual bool Enter();
    // Clears the child stack and destroys the layouts.
    virtual void Leave();
    // Updates the layouts with this frame's step and the input they may have, and sets their fade.
    virtual void Update();
    // Background, main layout, overlay, the current child, then the transitions.
    virtual void Draw();
    virtual void DrawAfterBackground();
    virtual void DrawAfterMain();
    // These three forward to the current child.
    virtual void Resize(int width, int height, float aspect, float displayFactor);
    virtual void Suspend();
    virtual void Resume();
    // A new child has entered this state's stack.
    virtual void ChildChanged(GameState* child);
    // True when the state used the event code (Input::Code), so that its parents do not see it.
    virtual bool HandleEvent(int code);
    // Reloads every layout from its file, keeping its variables and clocks; then the current child.
    virtual void Relayout();
    // False refuses the switch; derived states load their leave transition here.
    virtual bool PrepareLeave(int targetId);
    // True once the state has shown everything of the player's last move (no transition plays
    // and nothing it animates is under way), so it is the player's turn. Derived states add
    // their own animations.
    virtual bool AwaitsPlayer();

    // ---- Layouts ----

    // Creates a layout bound to the sound, music and leaderboards and loads it from the
    // resource folder. For a slot below SlotCount it replaces (and destroys) the slot's
    // layout and marks the slot finished; otherwise the caller owns it. The layout is
    // returned also when its file failed to load. Null only when memory ran out.
    Layout* LoadLayout(int slot, const char* path);
    // Loads each non-null path into slots 1, 0, 2, 3 and 4 in that order; true when every
    // requested load produced a layout.
    bool LoadLayouts(
        const char* enter, const char* main, const char* leave, const char* background, const char* overlay);
    // Activates the slot's layout (or reactivates it) and plays its animation "main" from 0.
    void StartLayout(int slot);
    // True for an empty slot or a slot marked finished. Otherwise (unless cachedOnly) reads the
    // layout's variable "finished" — a layout without animations counts as finished — and marks
    // the slot; the change shows on the next call.
    bool IsFinished(int slot, bool cachedOnly);
    bool WantsFullWindow() const;

    // ---- Reading ----

    int Id() const { return id_; }
    uint32_t Flags() const { return flags; }
    GameState* Parent() const { return parent_; }
    GameStates& Children() { return children_; }
    const GameStates& Children() const { return children_; }
    Layout* GetLayout(int slot) const { return slot >= 0 && slot < SlotCount ? layouts[slot] : nullptr; }
    float Step() const { return step; }
    // This frame's step for what the game speed hastens (reels, count-ups, transitions): the
    // step times the game manager's animation speed.
    float AnimationStep() const;
    int GetUnloadPolicy() const { return unloadPolicy; }

protected:
    // The step of this frame; 0 while a child that pauses its parent is active.
    float step = 0.0f;
    Layout* layouts[SlotCount] = {};
    GameManager* manager;
    Input* input;
    SoundManager* sound;
    MusicManager* music;
    Resources* resources;
    Leaderboards* leaderboards;
    Settings* settings;
    LocaleManager* locale;
    Facebook* sharing;
    uint32_t flags = Flag_FullWindowIfLayoutAsks;
    // A free text for derived states.
    TString text;
    // Per slot: non-zero once the slot's layout has finished.
    uint32_t finished[SlotCount] = {1, 1, 1, 1, 1};
    int unloadPolicy = Unload_ByKeepFlag;
    // Transition layouts release their objects once finished.
    bool freeTransitions = false;
    // Bit 1 << slot: that transition finished during the last draw.
    uint32_t transitionsDone = 0;

private:
    // The leave transition has started: its layout stays drawn (and gives the screen its fade)
    // once finished, until the screen is left, so that no frame shows the screen uncovered.
    bool leaving_ = false;

    friend class GameStates;

    // The input the layouts get this frame: none under a modal child or while a hint holds it.
    Input* LayoutInput() const;
    void ReleaseFinishedTransitions();
    // Writes the player's display choices (reduced motion, four-colour cards, a controller in
    // use) into the layout's variables of the same names, where it declares them.
    void ShowPlayerChoices(Layout& layout) const;
    // The file a transition slot loads: a plain fade instead with reduced motion.
    TString TransitionPath(int slot, const TString& path) const;
    // The slot's layout runs at the game speed: the transitions, or every layout with Flag_GameSpeed.
    bool HastenedSlot(int slot) const;
    void UpdateFade();
    // After entering: the other layouts follow the main layout's full-window choice.
    void ShareFullWindow();

    GameState* parent_ = nullptr;
    GameStates children_;
    int id_;
};

} // namespace JX
