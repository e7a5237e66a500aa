/*
 * Stores up to 16 event assignments per list and runs them. Fire plays the sound for the event
 * type, then applies the assignment of each event of that type to the layout and marks the
 * variables changed. Inside and outside events run only when the owner's place against a target
 * agrees; the target is found by name on first use.
 */
#include "layout/Layout_Events.h"

#include "layout/Layout.h"
#include "layout/Layout_AnimationItem.h"

#include <cstdlib>
#include <new>

namespace JX {

namespace {

// Whether an on_inside / on_outside event runs: the owner's world position
// against the target's hit rectangle.
bool placementAllows(const Layout_VariableEvent& event, const Layout_AnimationItem& owner)
{
    // When no target was found, the owner counts as outside: on_outside runs and on_inside does
    // not.
    const bool inside = event.targetCache
        && event.targetCache->HitTest(owner.current.world[0], owner.current.world[1], nullptr) != 0;
    return event.type == LayoutEvent_Inside ? inside : !inside;
}

} // namespace

Layout_EventsContainer::~Layout_EventsContainer()
{
    delete[] events_;
}

bool Layout_EventsContainer::Allocate()
{
    // The full capacity is allocated once, on first need, and kept for later adds and copies.
    if (!events_)
        events_ = new (std::nothrow) Layout_VariableEvent[capacity];
    return events_ != nullptr;
}

bool Layout_EventsContainer::Add(int type, const char* variable, const char* text, uint32_t target)
{
    // The count is checked before allocating, so a seventeenth add ends the process even when
    // memory is short.
    if (count_ >= capacity)
        std::exit(overflowExitCode);
    if (!Allocate())
        return false;
    Layout_VariableEvent& event = events_[count_++];
    event.type = static_cast<uint32_t>(type);
    event.assignment.Set(variable, text);
    event.target = target;
    event.targetCache = nullptr;
    return true;
}

bool Layout_EventsContainer::CopyFrom(const Layout_EventsContainer& other)
{
    // count_ is zeroed first, so a failed allocation leaves this list empty rather than partly
    // copied. Caches are cleared so each copy looks up its own on first use.
    count_ = 0;
    if (other.count_ == 0)
        return true;
    if (!Allocate())
        return false;
    for (uint32_t i = 0; i < other.count_; ++i) {
        const Layout_VariableEvent& from = other.events_[i];
        Layout_VariableEvent& to = events_[i];
        to.type = from.type;
        to.assignment.name = from.assignment.name;
        to.assignment.value = from.assignment.value;
        to.assignment.command = from.assignment.command;
        to.assignment.cache = nullptr;
        to.target = from.target;
        to.targetCache = nullptr;
    }
    count_ = other.count_;
    return true;
}

void Layout_EventsContainer::ClearCaches()
{
    for (uint32_t i = 0; i < count_; ++i)
        events_[i].assignment.cache = nullptr;
}

bool Layout_EventsContainer::Fire(int type, const uint32_t* sounds, Layout_AnimationItem& owner)
{
    Layout& layout = *owner.layout;
    // The sound plays whenever the type has one, even when no event of that type is listed.
    if (type >= 0 && type < LayoutEvent_Count && sounds[type] != 0 && layout.sound)
        layout.sound->PlaySound(sounds[type]);
    bool found = false;
    for (uint32_t i = 0; i < count_; ++i) {
        Layout_VariableEvent& event = events_[i];
        if (event.type != static_cast<uint32_t>(type))
            continue;
        found = true;
        if (event.target != 0) {
            // The target is looked up in layout.current and kept. While it is not found, the
            // lookup repeats on each fire.
            if (!event.targetCache && layout.current)
                event.targetCache = layout.current->FindItem(event.target);
            if ((type == LayoutEvent_Inside || type == LayoutEvent_Outside) && !placementAllows(event, owner))
                continue;
        }
        layout.ApplyVariable(event.assignment.name, event.assignment.value.c_str(), false, nullptr);
        layout.variablesChanged = true;
    }
    return found;
}

} // namespace JX
