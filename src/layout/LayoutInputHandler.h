// LayoutInputHandler: turns the frame's input into events on the current
// animation of a layout: up to ten tracked touches with drags, enter, leave,
// drag and click events, the event codes (pause, back, confirm, wheel, arrow
// keys) with shortcuts and keyboard focus. Runs once per frame after the
// animation has updated; a stack object per run. User-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

class Input;
class Layout_Animation;
class Layout_AnimationItem;

class LayoutInputHandler {
public:
    // Opens a link or program with the system's handler (a platform service).
    using UrlOpener = void (*)(const TString& url);

    // The input hook of the layout runtime.
    static void Handle(Layout_Animation& animation, Input& input);
    // The idle hook: no pointer down or moving, no event code, no typed character waiting.
    static bool IsIdle(const Input& input);
    // Installs the platform's url opener; null makes links do nothing.
    static void SetUrlOpener(UrlOpener opener);

    // Drag tracking of an animation item at point p (layout coordinates).
    static void TrackDrag(Layout_AnimationItem& animationItem, const float p[2], bool inside);

    LayoutInputHandler(Layout_Animation& animation, Input& input);

    void Run();

private:
    // The input's position (0..1 across the viewport) in layout coordinates.
    void MapToLayout(float x, float y, float p[2]) const;
    void UpdateTrackedTouches();
    // Fires on_hover / on_unhover where an item came to be, or stopped being, under the
    // resting mouse or in the focus.
    void UpdateHover();
    // The topmost item with hover events under the mouse, unless an item that takes touches
    // lies over it; null when none.
    const Layout_AnimationItem* HoveredItem() const;
    // Handles one occupied slot; false when its touch has gone from the input.
    bool UpdateTrackedTouch(int slot);
    void FreeSlot(int slot);
    void CompactSlots();
    void StartNewTouches();
    void StartTouch(int slot, int touchId, const float p[2]);
    bool IsHeld(int touchId) const;
    bool IsHeld(const Layout_AnimationItem* animationItem) const;
    // Handles the frame's code; true when it was used.
    bool HandleCode(int code);
    // The topmost clickable animation item with that shortcut, or null.
    Layout_AnimationItem* FindShortcut(uint32_t shortcut) const;
    // Click by key: on_click, the url, and the text field when editable.
    void Activate(Layout_AnimationItem& animationItem);
    void OpenUrl(const Layout_AnimationItem& animationItem) const;

    Layout_Animation& animation_;
    Input& input_;
};

} // namespace JX
