/*
 * Holds an item's state within one animation and answers what touch and focus handling ask of it:
 * its hit rectangle, whether a point hits it, whether it is clickable or disabled, and the share
 * of its alpha it is drawn with. FireEvent sends events to the running section, falling back to
 * the first section and then to the item's own list.
 */
#include "layout/Layout_AnimationItem.h"

#include "layout/Layout.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_Item.h"

namespace JX {

Layout_AnimationItem::Layout_AnimationItem(
    Layout_Animation* owningAnimation, uint32_t nameHash, Layout_Item* boundItem)
    : Layout_Object(owningAnimation ? owningAnimation->layout : nullptr, nameHash)
    , item(boundItem)
    , sections(this)
    , animation(owningAnimation)
{
}

void Layout_AnimationItem::Reset()
{
    sections.Reset();
    lastUpdateTime = 0.0f;
    for (int i = 0; i < 2; ++i) {
        pointerPosition[i] = 0.0f;
        dragOffset[i] = 0.0f;
        pointerDelta[i] = 0.0f;
    }
    dragging = false;
}

void Layout_AnimationItem::Activate()
{
    if (item)
        current.CopyProperties(item->base);
    sections.Prepare();
    // The focus is chosen right after activation and reads the alpha, which may follow a variable.
    if (layout)
        current.Refresh(*layout);
}

void Layout_AnimationItem::ComputeWorldPosition()
{
    current.ComputeWorldPosition(*layout, item ? item->positionAlignX : 0, item ? item->positionAlignY : 0);
}

void Layout_AnimationItem::Rect(float r[4]) const
{
    const Layout_Values& v = current;
    const float s = v.scale.value;
    // Example: world (100, 50), anchor (10, 5), scale 2 and size (40, 20) give 80, 40, 160, 80. A
    // source rectangle whose x is 0 or more replaces the size: its x and y move the corner
    // unscaled, and its extent is scaled.
    r[0] = v.world[0] - v.anchor[0].value * s;
    r[1] = v.world[1] - v.anchor[1].value * s;
    if (v.sourceRect[0].value >= 0.0f) {
        r[0] += v.sourceRect[0].value;
        r[1] += v.sourceRect[1].value;
        r[2] = r[0] + s * (v.sourceRect[2].value - v.sourceRect[0].value);
        r[3] = r[1] + s * (v.sourceRect[3].value - v.sourceRect[1].value);
    } else {
        r[2] = r[0] + s * v.size[0].value;
        r[3] = r[1] + s * v.size[1].value;
    }
    if (item)
        for (int i = 0; i < 4; ++i)
            r[i] += item->hitAreaOffset[i];
}

int Layout_AnimationItem::HitTest(float x, float y, float* rect) const
{
    if (!item || !hittable || current.alpha.value <= 0.0f)
        return 0;
    float r[4];
    Rect(r);
    if (rect)
        for (int i = 0; i < 4; ++i)
            rect[i] = r[i];
    // Points on the edges count as inside.
    if (x < r[0] || x > r[2] || y < r[1] || y > r[3])
        return 0;
    // A disabled button still covers what lies under it.
    return interactive && !IsDisabled() ? 1 : -1;
}

bool Layout_AnimationItem::IsClickable() const
{
    return interactive && current.alpha.value > 0.0f && !IsDisabled();
}

bool Layout_AnimationItem::IsDisabled() const
{
    // Walks from the running section through each nested running section; any one of them marked
    // disabled disables the item.
    for (const Layout_If* section = sections.current; section; section = section->nested.current)
        if (section->disabled)
            return true;
    return false;
}

float Layout_AnimationItem::DrawnShare() const
{
    return IsDisabled() || (parent && parent->IsDisabled()) ? disabledShare : 1.0f;
}

bool Layout_AnimationItem::FireEvent(int type)
{
    // The event's assignments read this item's pointer ("?x", "?y").
    layout->pointerOwner = this;
    // With no running section, the first section takes the event. With no sections at all, the
    // item's own events and sounds do.
    Layout_If* section
        = sections.current ? sections.current : (sections.sections.empty() ? nullptr : sections.sections[0]);
    return section ? section->FireEvent(type) : events.Fire(type, sounds, *this);
}

} // namespace JX
