// Layout_AnimationItem: an item's part in one animation: its sections (tracks
// of key frames under conditions), events, touch and focus settings, and the
// values it gives the item. Owned by its animation; refers to the layout item
// of the same name without owning it. User-interface thread only.
#pragma once

#include "core/TString.h"
#include "layout/Layout_Events.h"
#include "layout/Layout_If.h"
#include "layout/Layout_Object.h"
#include "layout/Layout_Values.h"

#include <cstdint>

namespace JX {

class Layout_Animation;
class Layout_Item;

class Layout_AnimationItem : public Layout_Object {
public:
    // A disabled item is drawn at this share of its alpha.
    static constexpr float disabledShare = 0.45f;

    Layout_AnimationItem(Layout_Animation* owningAnimation, uint32_t nameHash, Layout_Item* boundItem);

    // The animation reset: no section chosen, clocks at 0, pointer state cleared.
    void Reset();
    // Takes the item's base values and prepares the sections.
    void Activate();
    // Computes the world position of the current values (position alignment from the item).
    void ComputeWorldPosition();
    // The hit rectangle x0, y0, x1, y1 of the current values, whether or not the item can be hit.
    void Rect(float out[4]) const;
    // 1 when the point is inside and the item is interactive, -1 when inside and
    // not interactive, 0 outside or when not hittable, invisible or without a
    // layout item. rect (may be null) receives the hit rectangle x0, y0, x1, y1.
    int HitTest(float x, float y, float* rect) const;
    // Interactive, visible and not disabled.
    bool IsClickable() const;
    // A running section (or a nested one it runs) is marked disabled.
    bool IsDisabled() const;
    // The share of its alpha the item is drawn with: dimmed while it or its parent is disabled.
    float DrawnShare() const;
    // Delivers an event of types 0-2 and 5-9 to the current section, else the
    // first section, else the item's own list, with this item as the layout's
    // pointer owner; answers whether one existed.
    bool FireEvent(int type);

    Layout_Item* item;
    Layout_If_Sections sections;
    // Has a url, an event, a click, enter or leave sound, or eat_touches.
    bool interactive = false;
    bool keepTouch = true;
    bool hittable = true;
    bool canFocus = true;
    // Has an on_hover or on_unhover event; pointedAt: the mouse rests on it or it has the focus.
    bool hoverable = false;
    bool pointedAt = false;
    // Enter and Space click it while it has the focus; cleared by no_key_click for an item
    // whose click reads the pointer's place (a slider), which a key has not got.
    bool keyClicks = true;
    // Maximum text length when the item's text can be typed into; 0 = not editable.
    int editable = 0;
    uint32_t shortcut = 0;
    uint32_t focusMarker = 0;
    Layout_Values current;
    Layout_Values base;
    float lastUpdateTime = 0.0f;
    // Seconds until its looping section shows its next step (0: none), set by the update and
    // handed to the frame's schedule by the next draw.
    float changeDue = 0.0f;
    // Declared before the first section; copied into every section created afterwards.
    Layout_EventsContainer events;
    uint32_t sounds[LayoutEvent_Count] = {};
    Layout_Animation* animation;
    float pointerPosition[2] = {0.0f, 0.0f};
    float dragOffset[2] = {0.0f, 0.0f};
    float pointerDelta[2] = {0.0f, 0.0f};
    bool dragging = false;
    Layout_AnimationItem* parent = nullptr;
    TString callback;
    uint32_t tutorialId = 0;
};

} // namespace JX
