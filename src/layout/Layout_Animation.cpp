/*
 * Runs one animation of a layout. It owns its animation items and keeps a separate drawing order.
 * Each Update chooses the items' sections, computes their world positions, places children in
 * their parents, and only then handles input. Focus moves over the items in update order and
 * prefers items with a focus marker. SetTextEditItem ties the edited item to the shared text-input
 * state.
 */
#include "layout/Layout_Animation.h"

#include "layout/Layout.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutTextInput.h"

#include <cmath>
#include <new>

namespace JX {

namespace {

// Places a point given in a parent's frame: rotation and scale about the
// parent's anchor, then moved to the parent's world position.
void placeInParent(float world[3], const Layout_Values& parent)
{
    // Example: parent at (100, 100) with anchor (10, 0), scale 2 and rotation 90. A point at (5,
    // 0) is scaled to (10, 0), turned to (0, 10), and lands at (80, 110). The depth is added
    // unscaled and unrotated.
    constexpr float degreesToRadians = 3.1415927f / 180.0f;
    const float s = parent.scale.value;
    const float angle = parent.rotation.value * degreesToRadians;
    const float c = std::cos(angle);
    const float n = std::sin(angle);
    const float x = world[0] * s;
    const float y = world[1] * s;
    world[0] = parent.world[0] - parent.anchor[0].value * s + x * c - y * n;
    world[1] = parent.world[1] - parent.anchor[1].value * s + x * n + y * c;
    world[2] = parent.world[2] - parent.anchor[2].value * s + world[2];
}

} // namespace

Layout_Animation::Layout_Animation(Layout* owner, uint32_t nameHash)
    : Layout_Object(owner, nameHash)
{
}

Layout_AnimationItem* Layout_Animation::CreateItem(uint32_t nameHash)
{
    Layout_AnimationItem* animationItem = new (std::nothrow)
        Layout_AnimationItem(this, nameHash, layout ? layout->FindItem(nameHash) : nullptr);
    if (!animationItem)
        return nullptr;
    // items owns the animation items and drawOrder only points at them. If the second append
    // fails, the item is taken back out of items, so both arrays hold the same members.
    if (!items.append(animationItem)) {
        delete animationItem;
        return nullptr;
    }
    if (!drawOrder.append(animationItem)) {
        items.popLast();
        delete animationItem;
        return nullptr;
    }
    return animationItem;
}

Layout_AnimationItem* Layout_Animation::FindItem(uint32_t nameHash) const
{
    for (Layout_AnimationItem* animationItem : items)
        if (animationItem->name == nameHash)
            return animationItem;
    return nullptr;
}

void Layout_Animation::Reset()
{
    for (Layout_TouchSlot& slot : touches)
        slot = Layout_TouchSlot();
    SetTextEditItem(nullptr);
    for (Layout_AnimationItem* animationItem : items)
        animationItem->Reset();
}

void Layout_Animation::Activate()
{
    for (Layout_AnimationItem* animationItem : items)
        animationItem->Activate();
    SetTextEditItem(nullptr);
    focusedItem = nullptr;
    CycleFocus(0);
}

void Layout_Animation::Update(float time, float step, Input* input)
{
    // lastTime is recorded even before the start delay has passed; until then nothing moves.
    lastTime = time;
    if (time < startDelay)
        return;
    const float animationTime = time - startDelay;
    for (Layout_AnimationItem* animationItem : items) {
        // Pointer reads in the sections chosen now refer to this item. changeDue is cleared so
        // that only a section chosen this frame sets it.
        layout->pointerOwner = animationItem;
        animationItem->changeDue = 0.0f;
        animationItem->sections.Choose(animationTime, step);
        animationItem->ComputeWorldPosition();
        if (animationItem->item)
            animationItem->item->AdvanceEffect(step);
    }
    // This runs after every item has its own world position, so each parent is placed before its
    // children read it. A parent earlier in items has also already been placed in its own parent.
    ApplyParentTransforms();
    const LayoutHooks& hooks = GetLayoutHooks();
    if (input && hooks.handleInput)
        hooks.handleInput(*this, *input);
}

void Layout_Animation::ApplyParentTransforms()
{
    for (Layout_AnimationItem* animationItem : items) {
        if (animationItem->parent)
            placeInParent(animationItem->current.world, animationItem->parent->current);
        const Layout_Item* group = animationItem->item;
        if (!group || !group->IsGroup())
            continue;
        // The group's own item takes this frame's values only when it is drawn.
        for (Layout_Item* child : *group->children) {
            // A group's children take world positions from their own current values and are then
            // placed in the frame of the group's animation item.
            child->current.ComputeWorldPosition(*layout, child->positionAlignX, child->positionAlignY);
            placeInParent(child->current.world, animationItem->current);
        }
    }
}

void Layout_Animation::SetTextEditItem(Layout_AnimationItem* animationItem)
{
    // Choosing the item already being edited keeps the buffer as typed. End is called only when
    // this animation was editing, so an animation that edits nothing leaves the shared input
    // alone.
    if (animationItem == textEditItem)
        return;
    const bool wasEditing = textEditItem != nullptr;
    textEditItem = animationItem;
    LayoutTextInput& textInput = LayoutTextInput::instance();
    if (animationItem) {
        const TString target
            = animationItem->item ? layout->ResolveText(animationItem->item->text) : TString::emptyString();
        textInput.Begin(target);
    } else if (wasEditing) {
        textInput.End();
    }
}

void Layout_Animation::CycleFocus(int direction)
{
    // start becomes the index of the focused item, or 0 when nothing has the focus. The marker
    // pass runs first, and the clickable pass runs only when no marked item qualifies.
    size_t start = 0;
    for (size_t i = 0; i < items.count(); ++i)
        if (items[i] == focusedItem)
            start = i;
    focusedItem = nullptr;
    if (!FocusWalk(start, direction, true))
        FocusWalk(start, direction, false);
}

bool Layout_Animation::FocusWalk(size_t start, int direction, bool wantMarker)
{
    const size_t n = items.count();
    for (size_t k = 0; k < n; ++k) {
        size_t index = k;
        // Forward visits start+1 onward and wraps. Backward visits start-1 downward and wraps,
        // with start itself last. Example: with four items and start 1, backward gives 0, 3, 2, 1.
        // Direction 0 visits from index 0 regardless of start.
        if (direction > 0)
            index = (start + k + 1) % n;
        else if (direction < 0)
            index = (start + n - (k + 1) % n) % n;
        Layout_AnimationItem* candidate = items[index];
        if (!candidate->item || !candidate->canFocus || candidate->IsDisabled())
            continue;
        // Items with a focus marker come first; moving on, a hidden one (alpha 0) is passed
        // over (at the start the items have not been shown yet).
        const bool eligible = wantMarker
            ? candidate->focusMarker != 0 && candidate->focusMarker != candidate->name
                && (direction == 0 || candidate->current.alpha.value > 0.0f)
            : candidate->IsClickable();
        if (eligible) {
            focusedItem = candidate;
            return true;
        }
    }
    return false;
}

void Layout_Animation::BringToFront(Layout_AnimationItem* animationItem)
{
    // An item not in the drawing order is left where it is.
    for (size_t i = 0; i < drawOrder.count(); ++i) {
        if (drawOrder[i] == animationItem) {
            drawOrder.removeAt(i);
            drawOrder.append(animationItem);
            return;
        }
    }
}

} // namespace JX
