// Layout_If: one section of an animation item's track, chosen each frame by
// its condition on a layout variable or an online state; it owns its keys,
// its nested sections and its event list. Layout_If_Sections: an ordered list
// of sections with the one currently running. Owned by the animation item or
// the enclosing section; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/TString.h"
#include "layout/Layout_Events.h"
#include "layout/Layout_Key.h"

#include <cstdint>

namespace JX {

class Layout_AnimationItem;
class Layout_If;

enum LayoutCondition : int {
    LayoutCondition_Equal = 0, // if
    LayoutCondition_NotEqual = 1, // ifnot
    LayoutCondition_Less = 2, // ifle
    LayoutCondition_Greater = 3, // ifgt
    LayoutCondition_Internet = 5, // if_internet
    LayoutCondition_NoInternet = 6, // ifnot_internet
    LayoutCondition_OnlineScores = 7, // if_onlinescores
    LayoutCondition_NoOnlineScores = 8 // ifnot_onlinescores
};

class Layout_If_Sections {
public:
    explicit Layout_If_Sections(Layout_AnimationItem* owningItem)
        : owner(owningItem)
    {
    }
    Layout_If_Sections(const Layout_If_Sections&) = delete;
    Layout_If_Sections& operator=(const Layout_If_Sections&) = delete;

    // Appends a section. Types 0 to 3 test the variable named by id (an empty id
    // makes the section unconditional); the others test an online state. The
    // section starts with copies of the owner's events and event sounds.
    // Null when memory ran out.
    Layout_If* CreateSection(int type, const char* id, const char* value, Layout_If* parent);

    // Chooses the section to run at animation time t and runs it; false when none runs.
    bool Choose(float t, float step);
    void Prepare();
    // Forgets the choice; every section back to its start, recursively.
    void Reset();
    // Takes over the clocks, choices and current keys of a list of the same shape (by position).
    void CopyStateFrom(const Layout_If_Sections& other);
    void ClearCaches();

    Array<Layout_If*, DeletePolicy_Delete> sections;
    Layout_If* current = nullptr;
    Layout_AnimationItem* owner;
};

class Layout_If {
public:
    // Condition variable of the online conditions (never a variable lookup).
    static constexpr uint32_t onlineCondition = 0xFFFFFFFFu;

    Layout_If(Layout_AnimationItem* owningItem, Layout_If* parentSection);
    Layout_If(const Layout_If&) = delete;
    Layout_If& operator=(const Layout_If&) = delete;

    // Appends a key of the given duration and easing; null when memory ran out.
    Layout_Key* CreateKey(float keyTime, uint32_t keyInterpolation);

    bool IsConditional() const { return conditionVariable != 0; }
    bool ConditionHolds() const;
    // Section prepare: the owner takes the item's values, the keys get their
    // times, inherited and gap-filled values; sounds and songs are registered.
    void Prepare();
    // Start 0, no blend, no current key, nested sections too.
    void Reset();
    // Runs the section at animation time t with the frame step.
    void Update(float t, float step);
    // Blend from the owner's current look into this section (on a switch).
    void StartSwitchBlend();
    // Delivers an event of the type (sound, then assignments); answers whether any exists.
    bool FireEvent(int type);
    void ClearCaches();

    uint32_t conditionVariable = 0;
    TString conditionText;
    int conditionType = LayoutCondition_Equal;
    float startTime = 0.0f;
    bool rewind = false;
    bool timeSync = false;
    float switchBlendTime = 0.0f;
    // While this section runs the item is disabled: no focus, no touches or keys, drawn dimmed.
    bool disabled = false;
    // The period of the key that loops back (0: none); such a section runs until another is chosen.
    float loopSeconds = 0.0f;
    // Its keys draw differently: the loop changes the picture by itself (a pulse), not only by
    // the variables its keys read (a needle following a value), and is drawn in steps.
    bool loopMoves = false;
    Layout_EventsContainer events;
    uint32_t sounds[LayoutEvent_Count] = {};
    Layout_AnimationItem* owner;
    Array<Layout_Key*, DeletePolicy_Delete> keys;
    Layout_Key* currentKey = nullptr;
    // The starting point of a blend; LayoutProperty_BlendHoldsValues marks it filled.
    Layout_Key blendSnapshot;
    float blendRemaining = 0.0f;
    float blendTotal = 0.0f;
    Layout_If_Sections nested;
    Layout_If* parent;

private:
    void PrepareKeys();
    void FillGaps();
    // Runs the track at section time g; false when a time offset moved the clock (evaluate again at g).
    bool Evaluate(float t, float& g, float step);
    // Moves the section clock g (and, for a long loop back, the start) by the key's time offset.
    void ApplyTimeOffset(const Layout_Key& key, float t, float& g);
    void KeyReached(Layout_Key& key);
    Layout_Key* KeyAt(float g, uint32_t& index) const;
    Layout_Key* KeyAfter(uint32_t index, uint32_t distance) const;

    uint32_t updateCount_ = 0;
};

} // namespace JX
