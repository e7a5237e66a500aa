// Layout_Animation: one named animation of a layout: its animation items (in
// update order), their drawing order, the ten touch slots, keyboard focus and
// the item being typed into. Owned by the layout; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Layout_Object.h"

#include <cstdint>

namespace JX {

class Input;

struct Layout_TouchSlot {
    uint32_t id = 0;
    // Null when the slot is free.
    Layout_AnimationItem* item = nullptr;
    // Hit rectangle x0, y0, x1, y1 when the touch started.
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class Layout_Animation : public Layout_Object {
public:
    static constexpr int touchSlotCount = 10;

    Layout_Animation(Layout* owner, uint32_t nameHash);

    // Appends an animation item bound to the layout item of the same name (null
    // when none) at the end of the items and of the drawing order; null when memory ran out.
    Layout_AnimationItem* CreateItem(uint32_t nameHash);
    // The first animation item of that name, or null.
    Layout_AnimationItem* FindItem(uint32_t nameHash) const;

    // Touch slots and the text-edit item cleared; every animation item reset.
    void Reset();
    // Animation items take their items' base values and prepare their sections;
    // focus goes to the first focusable item.
    void Activate();
    // Sections, world positions, parent transforms, effects; then input when given.
    void Update(float time, float step, Input* input);

    // Makes the item the one typed into (null: none), switching text input on or off.
    void SetTextEditItem(Layout_AnimationItem* animationItem);
    // Focus cycle: -1 backward, +1 forward, 0 from the start.
    void CycleFocus(int direction);
    // Moves the item to the end of the drawing order (drawn last, on top).
    void BringToFront(Layout_AnimationItem* animationItem);

    Array<Layout_AnimationItem*, DeletePolicy_Delete> items;
    Array<Layout_AnimationItem*, DeletePolicy_NoDelete> drawOrder;
    Layout_AnimationItem* textEditItem = nullptr;
    Layout_AnimationItem* focusedItem = nullptr;
    float carryTime = 0.0f;
    float startDelay = 0.0f;
    float lastTime = 0.0f;
    Layout_TouchSlot touches[touchSlotCount];

private:
    void ApplyParentTransforms();
    bool FocusWalk(size_t start, int direction, bool wantMarker);
};

} // namespace JX
