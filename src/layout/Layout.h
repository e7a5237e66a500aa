// Layout: one screen, transition, pop-up or overlay: its items, animations and
// variables, the coordinates it is drawn in, its clock and fade, and the event
// sink through which it calls the game. Owned by a game state (up to five each);
// user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/Closure.h"
#include "core/NameHash.h"
#include "core/RefCounting.h"
#include "core/TString.h"
#include "layout/LayoutServices.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_Item.h"
#include "layout/Layout_Object.h"
#include "layout/Layout_Variable.h"

#include <cstdint>

namespace JX {

class Input;

class Layout {
public:
    using EventSink = Closure_2<Layout_Object*, const StringDyn&>;

    // The viewport for a coordinate rectangle: with full window and a fitted size
    // (W, H > 0) it is widened on one axis to the window's shape.
    static void FitViewport(
        const float rect[4], bool wholeWindow, int fittedWidth, int fittedHeight, float out[4]);

    Layout(LayoutSoundManager* soundManager, LayoutMusicManager* musicManager,
        LayoutLeaderboards* leaderboardsStore);
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout();

    // ---- Objects (the loader builds them) ----

    // Appends an item or an animation; null when memory ran out.
    Layout_Item* CreateItem(uint32_t nameHash);
    Layout_Animation* CreateAnimation(uint32_t nameHash);
    Layout_Item* FindItem(uint32_t nameHash) const;
    Layout_Animation* FindAnimation(uint32_t nameHash) const;
    // What loading does first: clock 0, no animation current or pending, input
    // enabled and not yet seen idle, no variables. Objects stay.
    void Clear();

    // ---- Life cycle ----

    // The animation of that name (else the first) plays from the next Update;
    // the current one is left alone.
    void PlayAnimation(uint32_t nameHash);
    void PlayAnimation(const char* animationName) { PlayAnimation(nameHash(animationName)); }
    // Once per layout: items take their resources and base values, animations prepare.
    void Activate();
    void Release();
    void Reactivate();
    // Clock 0, variables to their defaults, items to their base values, animations reset.
    void Restart();
    // Replaces layout by a fresh load of its file carrying over variables, clocks
    // and choices; on failure the old layout stays and the answer is false.
    static bool Reload(Layout*& layout);
    void CopyCoords(const Layout& other);
    // One frame; input may be null.
    void Update(float frameStep, Input* input);
    // False when no animation is current.
    bool Draw();
    float GetFade() const { return fade; }
    void SetFade(float value) { fade = value; }

    // ---- Variables ----

    // The value, created empty if missing (a refused 257th variable gives a scratch text).
    TString& GetVariable(uint32_t hash);
    TString& GetVariable(const char* variableName) { return GetVariable(nameHash(variableName)); }
    bool HasVariable(uint32_t hash);
    bool HasVariable(const char* variableName) { return HasVariable(nameHash(variableName)); }
    void SetVariableInt(uint32_t hash, int n);
    void SetVariableInt(const char* variableName, int n) { SetVariableInt(nameHash(variableName), n); }
    // Runs the assignment language on the variable; assignment is the record of a
    // key (commands, target cache) or null.
    void ApplyVariable(uint32_t hash, const char* text, bool alsoDefault, Layout_Variable* assignment);
    void ApplyVariable(const char* variableName, const char* text, bool alsoDefault = false)
    {
        ApplyVariable(nameHash(variableName), text, alsoDefault, nullptr);
    }
    // "$name" stands for the variable's value (created if missing), anything else
    // for itself. The reference lasts until the next variable is created.
    const TString& ResolveText(const TString& text);
    // The same, copied into out.
    void ResolveInto(const char* text, TString& out);
    bool Evaluate(uint32_t hash, const TString& text, int conditionType);

    // ---- Commands and callbacks ----

    // Sends an item command to the item named by objectName (resolved), or to the
    // item of the current animation's animation item of that name.
    void SendCommand(const char* command, const char* objectName);
    void SendCommand(uint32_t command, const char* objectName);
    // Caps the particle effect of the item named as for SendCommand (0 none, 1 or more all).
    void SetEffectStrength(const char* objectName, float fraction);
    void SetEventSink(const EventSink& sink) { eventSink = sink; }
    // Calls the sink (when installed) with the object and its resolved callback text.
    void CallEventSink(Layout_Object* object, const TString& callbackText);
    // Forgets every key assignment's and slot's cached target (slots have moved).
    void ClearVariableCaches();
    // Called when an assignment from a key caches its target slot.
    void NoteVariableCache() { cacheStored_ = true; }

    // ---- State (the loader, the drawing and the game states read and write it) ----

    float time = 0.0f;
    float fade = 1.0f;
    Layout_Animation* current = nullptr;
    Layout_Animation* pending = nullptr;
    Array<Layout_Item*, DeletePolicy_Delete> items;
    Array<Layout_Animation*, DeletePolicy_Delete> animations;
    Layout_VariableTable variables;
    // Set by assignments from events.
    bool variablesChanged = false;
    // x0, y0, x1, y1 visible in the window, recomputed every frame.
    float viewport[4] = {0.0f, 0.0f, 480.0f, 320.0f};
    float coords[4] = {0.0f, 0.0f, 480.0f, 320.0f};
    bool fullWindow = false;
    float rotationCentre[2] = {0.0f, 0.0f};
    float screenRotation = 0.0f;
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    LayoutSoundManager* sound;
    LayoutMusicManager* music;
    LayoutLeaderboards* leaderboards;
    bool inputEnabled = true;
    // The focused item wears its focus marker; off while a dialog over the screen takes the keys.
    bool focusShown = true;
    bool waitForIdleInput = true;
    bool inputSeenIdle = false;
    bool passKeys = false;
    // The "?t" value: eased position between the current and the next key.
    float interpolationFraction = 0.0f;
    // The last scaled time step ("?a").
    float step = 0.0f;
    float speed = 1.0f;
    // The animation item being updated; "?x" and "?y" read its pointer.
    Layout_AnimationItem* pointerOwner = nullptr;
    TString callbackText;
    EventSink eventSink;
    TString filePath;
    TString layoutName;
    // Resources named by prefetch_texture, held for the layout's life.
    Array<RefCounting*, DeletePolicy_Release> heldResources;
    bool activated = false;
    bool holdingResources = false;
    bool frozen = false;

private:
    // The slot written by an assignment: the record's cache, else found or created.
    Layout_Variable* AssignmentTarget(uint32_t hash, Layout_Variable* assignment);
    Layout_Variable* FindOrCreate(uint32_t hash);
    // The item named (resolved) directly, or through the current animation; null when none.
    Layout_Item* FindCommandTarget(const char* objectName);
    void RecomputeViewport();
    void CopyStateInto(Layout& fresh) const;

    bool cacheStored_ = false;
};

} // namespace JX
