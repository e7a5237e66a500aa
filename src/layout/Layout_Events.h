// Layout_VariableEvent and Layout_EventsContainer: the assignments a section
// runs when the player touches its animation item (enter, leave, click, drag,
// keys) or every frame (inside, outside another object). A container holds
// at most 16 events; owned by its section or animation item. User-interface thread only.
#pragma once

#include "layout/Layout_Variable.h"

#include <cstdint>

namespace JX {

class Layout_AnimationItem;

enum LayoutEvent : int {
    LayoutEvent_Enter = 0,
    LayoutEvent_Leave = 1,
    LayoutEvent_Click = 2,
    LayoutEvent_Inside = 3,
    LayoutEvent_Outside = 4,
    LayoutEvent_Drag = 5,
    LayoutEvent_Left = 6,
    LayoutEvent_Right = 7,
    LayoutEvent_Up = 8,
    LayoutEvent_Down = 9,
    // The mouse comes to rest over the item or the item takes the keyboard focus; and the end of both.
    LayoutEvent_Hover = 10,
    LayoutEvent_Unhover = 11,
    LayoutEvent_Count = 12,
};

struct Layout_VariableEvent {
    uint32_t type = 0;
    // Target variable and the text assigned to it.
    Layout_Variable assignment;
    // Another object for on_inside / on_outside (0 = none), found on first use.
    uint32_t target = 0;
    Layout_AnimationItem* targetCache = nullptr;
};

class Layout_EventsContainer {
public:
    static constexpr uint32_t capacity = 16;
    // Exit code of a layout that declares more events in one list than fit.
    static constexpr int overflowExitCode = -1234;

    Layout_EventsContainer() = default;
    Layout_EventsContainer(const Layout_EventsContainer&) = delete;
    Layout_EventsContainer& operator=(const Layout_EventsContainer&) = delete;
    ~Layout_EventsContainer();

    // Appends an event; a seventeenth ends the process with overflowExitCode
    // (a layout file error). False only when memory ran out.
    bool Add(int type, const char* variable, const char* text, uint32_t target);
    // Replaces the events with copies of another list's (target caches cleared).
    bool CopyFrom(const Layout_EventsContainer& other);
    // Forgets the assignments' cached variable slots.
    void ClearCaches();

    uint32_t Count() const { return count_; }
    Layout_VariableEvent& At(uint32_t index) { return events_[index]; }
    const Layout_VariableEvent& At(uint32_t index) const { return events_[index]; }

    // Plays the sound of the event type (sounds: LayoutEvent_Count name hashes, 0 = none),
    // then runs every event of that type for owner's section; answers whether any exists.
    bool Fire(int type, const uint32_t* sounds, Layout_AnimationItem& owner);

private:
    bool Allocate();

    Layout_VariableEvent* events_ = nullptr;
    uint32_t count_ = 0;
};

} // namespace JX
