/*
 * Turns each frame's pointer records and event codes into events on a layout animation's items.
 * Handle builds a short-lived handler whose Run refreshes item values and follows touches already
 * held in the animation's touch slots. It then claims free slots for new presses by hit testing
 * the draw order from its end, handles the frame's event code and finally recomputes hover. Touch
 * slots, focus and the text-edit item live on the animation, so they carry over between frames;
 * the handler keeps only references. Clicks and Activate pass an item's url to the opener
 * installed with SetUrlOpener.
 */
#include "layout/LayoutInputHandler.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/LayoutFocusNavigation.h"
#include "layout/LayoutTextInput.h"

namespace JX {

namespace {

// Null until SetUrlOpener; while null, the url of a clicked item is ignored.
LayoutInputHandler::UrlOpener urlOpener = nullptr;

// Hashes compared with an item's shortcut field to find the button that answers Pause, Back,
// PayTable or Primary.
constexpr uint32_t shortcutPause = nameHash("pause");
constexpr uint32_t shortcutCancel = nameHash("cancel");
constexpr uint32_t shortcutPrimary = nameHash("primary");
constexpr uint32_t shortcutPayTable = nameHash("paytable");

// Inclusive test against a rect laid out as left, top, right, bottom: for {10,10,50,30}, the point
// (50,30) is inside and (50.5,30) is not.
bool contains(const float rect[4], const float p[2])
{
    return p[0] >= rect[0] && p[0] <= rect[2] && p[1] >= rect[1] && p[1] <= rect[3];
}

// The event type and focus direction (degrees) of a wheel or arrow code.
struct DirectionCode {
    int code;
    int event;
    float angle;
};

// Wheel forward and back map to up and down, the arrow codes to left and right. The angle goes to
// LayoutFocusNavigation::Move when the focused item does not take the event.
constexpr DirectionCode directionCodes[] = {
    {Input::Code_WheelForward, LayoutEvent_Up, 0.0f},
    {Input::Code_WheelBackward, LayoutEvent_Down, 180.0f},
    {Input::Code_Left, LayoutEvent_Left, -90.0f},
    {Input::Code_Right, LayoutEvent_Right, 90.0f},
};

} // namespace

void LayoutInputHandler::Handle(Layout_Animation& animation, Input& input)
{
    // A fresh handler per call; everything that lasts between frames is kept on the animation.
    LayoutInputHandler(animation, input).Run();
}

bool LayoutInputHandler::IsIdle(const Input& input)
{
    // Pending typed characters count as activity even when the raw input is quiet.
    return input.isIdle() && LayoutTextInput::instance().pending == 0;
}

void LayoutInputHandler::SetUrlOpener(UrlOpener opener)
{
    urlOpener = opener;
}

void LayoutInputHandler::TrackDrag(Layout_AnimationItem& animationItem, const float p[2], bool inside)
{
    // Per axis: while inside and already dragging, the delta is the move since the last frame. On
    // the first inside frame the drag starts with delta 0 and an offset from pointer to item:
    // world x 100 and pointer 40 give offset 60, and a pointer at 45 next frame gives delta 5.
    // Outside, the delta is zeroed and dragging ends.
    for (int i = 0; i < 2; ++i) {
        if (!inside) {
            animationItem.pointerDelta[i] = 0.0f;
        } else if (animationItem.dragging) {
            animationItem.pointerDelta[i] = p[i] - animationItem.pointerPosition[i];
        } else {
            animationItem.pointerDelta[i] = 0.0f;
            animationItem.dragOffset[i] = animationItem.current.world[i] - p[i];
        }
        // Updated in every case, so the next delta is measured from this frame's point.
        animationItem.pointerPosition[i] = p[i];
    }
    animationItem.dragging = inside;
}

LayoutInputHandler::LayoutInputHandler(Layout_Animation& animation, Input& input)
    : animation_(animation)
    , input_(input)
{
}

void LayoutInputHandler::Run()
{
    // Taken before any step that can move the focus, so one notification covers cycling, touches
    // and codes.
    const Layout_AnimationItem* focusBefore = animation_.focusedItem;
    // Hit tests and shortcuts read the values; those that follow variables are read now.
    for (Layout_AnimationItem* animationItem : animation_.items)
        animationItem->current.Refresh(*animation_.layout);
    // A button disabled while it had the focus passes it on.
    if (animation_.focusedItem && animation_.focusedItem->IsDisabled())
        animation_.CycleFocus(1);
    // Held touches are settled before new ones start, so a slot freed this frame can be reused at
    // once, and a pointer still held is skipped by StartNewTouches.
    UpdateTrackedTouches();
    StartNewTouches();
    const int code = input_.frameCode();
    // A handled code is cleared from the input unless the layout sets passKeys, in which case it
    // stays for others to read as well.
    if (code != Input::Code_None && HandleCode(code) && !animation_.layout->passKeys)
        input_.clearFrameCode();
    if (animation_.focusedItem != focusBefore)
        input_.notifyFocusChanged();
    // Last, so hover sees the focus as touches and codes left it.
    UpdateHover();
}

void LayoutInputHandler::MapToLayout(float x, float y, float p[2]) const
{
    const float* viewport = animation_.layout->viewport;
    // Linear map onto the viewport (left, top, right, bottom): with viewport {0,0,800,600}, x 0.25
    // and y 0.5 give (200,300).
    p[0] = viewport[0] + (viewport[2] - viewport[0]) * x;
    p[1] = viewport[1] + (viewport[3] - viewport[1]) * y;
}

// ---- Hover ----

void LayoutInputHandler::UpdateHover()
{
    // An item counts as pointed at when it is the hovered item or the focused one; events fire
    // only when that state changes, so Hover and Unhover alternate.
    const Layout_AnimationItem* hovered = HoveredItem();
    for (Layout_AnimationItem* animationItem : animation_.items) {
        if (!animationItem->hoverable)
            continue;
        const bool pointedAt = animationItem == hovered || animationItem == animation_.focusedItem;
        if (pointedAt == animationItem->pointedAt)
            continue;
        animationItem->pointedAt = pointedAt;
        animationItem->FireEvent(pointedAt ? LayoutEvent_Hover : LayoutEvent_Unhover);
    }
}

const Layout_AnimationItem* LayoutInputHandler::HoveredItem() const
{
    float x = 0.0f;
    float y = 0.0f;
    if (!input_.hover(x, y))
        return nullptr;
    float p[2];
    MapToLayout(x, y, p);
    const auto& order = animation_.drawOrder;
    // Walks from the end of the draw order, the last drawn first, passing over entries without an
    // item or that are fully transparent. The first hoverable item whose rect holds the point
    // wins; any other item whose hit test reports a hit hides everything beneath it.
    for (size_t k = order.count(); k-- > 0;) {
        const Layout_AnimationItem* candidate = order[k];
        if (!candidate->item || candidate->current.alpha.value <= 0.0f)
            continue;
        float rect[4];
        candidate->Rect(rect);
        if (candidate->hoverable && contains(rect, p))
            return candidate;
        if (candidate->HitTest(p[0], p[1], nullptr) != 0)
            return nullptr;
    }
    return nullptr;
}

// ---- Tracked touches ----

void LayoutInputHandler::UpdateTrackedTouches()
{
    // Only slots with an item are followed. When a followed pointer has lost its input record,
    // every slot is emptied and compaction is skipped, since nothing is left to move.
    for (int slot = 0; slot < Layout_Animation::touchSlotCount; ++slot) {
        if (!animation_.touches[slot].item)
            continue;
        if (!UpdateTrackedTouch(slot)) {
            for (Layout_TouchSlot& touch : animation_.touches)
                touch = Layout_TouchSlot();
            return;
        }
    }
    CompactSlots();
}

bool LayoutInputHandler::UpdateTrackedTouch(int slot)
{
    Layout_TouchSlot& touch = animation_.touches[slot];
    Layout_AnimationItem& item = *touch.item;
    // The id is stored unsigned and cast back to the input's int ids.
    const PointerRecord* record = input_.recordOfPointer(static_cast<int>(touch.id));
    // Without a record the last known position is kept, and the touch counts as inside and
    // released.
    float p[2] = {item.pointerPosition[0], item.pointerPosition[1]};
    bool inside = true;
    bool down = false;
    if (record) {
        MapToLayout(record->x, record->y, p);
        // With keepTouch the touch is lost once it leaves the rect recorded when it started;
        // without it the touch never counts as leaving.
        inside = !item.keepTouch || contains(touch.rect, p);
        down = record->active;
    }
    TrackDrag(item, p, inside);
    // Outside: Leave without Click, and text editing ends. Still down: Drag. Released inside: the
    // drag ends, then Leave, Click and the url, and an editable item becomes the text-edit item.
    if (!inside) {
        item.FireEvent(LayoutEvent_Leave);
        animation_.SetTextEditItem(nullptr);
        FreeSlot(slot);
    } else if (down) {
        item.FireEvent(LayoutEvent_Drag);
    } else {
        TrackDrag(item, p, false);
        item.FireEvent(LayoutEvent_Leave);
        item.FireEvent(LayoutEvent_Click);
        OpenUrl(item);
        animation_.SetTextEditItem(item.editable > 0 ? &item : nullptr);
        FreeSlot(slot);
    }
    // False only when the pointer's record is gone, which makes the caller empty all slots.
    return record != nullptr;
}

void LayoutInputHandler::FreeSlot(int slot)
{
    animation_.touches[slot] = Layout_TouchSlot();
}

void LayoutInputHandler::CompactSlots()
{
    // Moves held slots to the front in their order: held slots 1 and 3 end up as 0 and 1, so every
    // free slot is at the end.
    int next = 0;
    for (int slot = 0; slot < Layout_Animation::touchSlotCount; ++slot) {
        if (!animation_.touches[slot].item)
            continue;
        if (slot != next) {
            animation_.touches[next] = animation_.touches[slot];
            FreeSlot(slot);
        }
        ++next;
    }
}

// ---- New touches ----

void LayoutInputHandler::StartNewTouches()
{
    // Skips inactive records, id 0 and pointers already held. Each new press takes the first free
    // slot; once none is free, later presses this frame are dropped.
    for (int i = 0; i < Input::recordCount; ++i) {
        const PointerRecord& record = input_.record(i);
        if (!record.active || record.id == 0 || IsHeld(record.id))
            continue;
        int slot = 0;
        while (slot < Layout_Animation::touchSlotCount && animation_.touches[slot].item)
            ++slot;
        if (slot == Layout_Animation::touchSlotCount)
            return;
        float p[2];
        MapToLayout(record.x, record.y, p);
        StartTouch(slot, record.id, p);
    }
}

void LayoutInputHandler::StartTouch(int slot, int touchId, const float p[2])
{
    // A new press ends text editing before anything is hit.
    animation_.SetTextEditItem(nullptr);
    const auto& order = animation_.drawOrder;
    // Only the topmost entry with a nonzero hit decides. A positive hit on an item not already
    // held claims the slot, focuses the item if it can take focus, fires Enter and starts its
    // drag. A negative hit, or an item held by another touch, ends the search without claiming, so
    // the slot stays free.
    for (size_t k = order.count(); k-- > 0;) {
        Layout_AnimationItem* candidate = order[k];
        if (!candidate->item)
            continue;
        float rect[4];
        const int hit = candidate->HitTest(p[0], p[1], rect);
        if (hit == 0)
            continue;
        if (hit > 0 && !IsHeld(candidate)) {
            Layout_TouchSlot& touch = animation_.touches[slot];
            touch.id = static_cast<uint32_t>(touchId);
            touch.item = candidate;
            for (int i = 0; i < 4; ++i)
                touch.rect[i] = rect[i];
            if (candidate->canFocus)
                animation_.focusedItem = candidate;
            candidate->FireEvent(LayoutEvent_Enter);
            TrackDrag(*candidate, p, true);
        }
        return;
    }
}

bool LayoutInputHandler::IsHeld(int touchId) const
{
    // Empty slots are skipped, so a cleared id cannot match.
    for (const Layout_TouchSlot& touch : animation_.touches)
        if (touch.item && touch.id == static_cast<uint32_t>(touchId))
            return true;
    return false;
}

bool LayoutInputHandler::IsHeld(const Layout_AnimationItem* animationItem) const
{
    // Compared by address; StartTouch claims only items this returns false for, so an item is held
    // by at most one touch.
    for (const Layout_TouchSlot& touch : animation_.touches)
        if (touch.item == animationItem)
            return true;
    return false;
}

// ---- Event codes ----

bool LayoutInputHandler::HandleCode(int code)
{
    // Returns true when the code was used.
    switch (code) {
    case Input::Code_Pause:
    case Input::Code_Back:
    case Input::Code_PayTable: {
        // Pause, Back and PayTable each go to the last-drawn clickable item with the matching
        // shortcut; with none the code is reported unused.
        Layout_AnimationItem* target = FindShortcut(code == Input::Code_Pause ? shortcutPause
                : code == Input::Code_Back                                     ? shortcutCancel
                                                                               : shortcutPayTable);
        if (!target)
            return false;
        Activate(*target);
        return true;
    }
    case Input::Code_Primary:
        if (Layout_AnimationItem* target = FindShortcut(shortcutPrimary)) {
            Activate(*target);
            return true;
        }
        // A layout without a primary button (two equal choices) takes it as Confirm.
        [[fallthrough]];
    case Input::Code_Confirm: {
        Layout_AnimationItem* focused = animation_.focusedItem;
        // A slider's click sets it where the pointer is: a key leaves it as it is and goes to
        // the primary button, as from an item that takes no clicks.
        const bool focusTakesKeys = focused && focused->item && focused->keyClicks
            && (focused->IsClickable() || focused->editable > 0);
        // A focused editable field with keyClicks is activated by Confirm; focus on an item
        // without keyClicks sends Confirm to the primary shortcut instead.
        Layout_AnimationItem* target = focusTakesKeys ? focused : FindShortcut(shortcutPrimary);
        if (!target)
            return false;
        Activate(*target);
        return true;
    }
    case Input::Code_FocusNext:
    case Input::Code_FocusPrevious: {
        // +1 moves to the next item, -1 to the previous one.
        animation_.CycleFocus(code == Input::Code_FocusNext ? 1 : -1);
        // Tab goes from field to field as on a form: a text field it reaches is edited at once.
        Layout_AnimationItem* focused = animation_.focusedItem;
        animation_.SetTextEditItem(focused && focused->editable > 0 ? focused : nullptr);
        // A layout with nothing to focus (a status bar over a screen) leaves the key to the
        // layouts under it.
        return focused != nullptr;
    }
    default:
        break;
    }
    // The code is offered to the focused item first; focus moves by the code's angle only when
    // nothing is focused or its FireEvent returns false.
    for (const DirectionCode& direction : directionCodes) {
        if (direction.code != code)
            continue;
        Layout_AnimationItem* focused = animation_.focusedItem;
        if (!focused || !focused->FireEvent(direction.event))
            LayoutFocusNavigation::Move(animation_, direction.angle);
        // Typing stays with the field that has the focus.
        if (animation_.textEditItem && animation_.textEditItem != animation_.focusedItem)
            animation_.SetTextEditItem(nullptr);
        // Reported as used only while something has the focus.
        return animation_.focusedItem != nullptr;
    }
    return false;
}

Layout_AnimationItem* LayoutInputHandler::FindShortcut(uint32_t shortcut) const
{
    // Searches from the end of the draw order, so of two matching buttons the last drawn wins.
    const auto& order = animation_.drawOrder;
    for (size_t k = order.count(); k-- > 0;)
        if (order[k]->item && order[k]->shortcut == shortcut && order[k]->IsClickable())
            return order[k];
    return nullptr;
}

void LayoutInputHandler::Activate(Layout_AnimationItem& animationItem)
{
    // The same steps as a release inside a held touch, without the Leave and the end of the drag.
    animationItem.FireEvent(LayoutEvent_Click);
    OpenUrl(animationItem);
    if (animationItem.editable > 0)
        animation_.SetTextEditItem(&animationItem);
}

void LayoutInputHandler::OpenUrl(const Layout_AnimationItem& animationItem) const
{
    // Nothing happens without an installed opener or for an item with no url.
    if (urlOpener && animationItem.item && !animationItem.item->url.empty())
        urlOpener(animationItem.item->url);
}

} // namespace JX
