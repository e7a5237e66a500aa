/*
 * Routes pointer events to per-pointer records, counts events per frame, drops repeated shell
 * codes and decides when input is idle. addPointerEvent maps and stamps each event, then picks a
 * record for it. beginFrame runs at the start of each frame, so the event counts and pressed total
 * describe whole frames.
 */
#include "appcore/Input.h"

#include <ctime>

namespace JX {

void PointerRecord::apply(const PointerEvent& event)
{
    // Empty (5) equals kindCount and any other out-of-range kind is kept out of the per-kind
    // slots, but still moves the position and last kind.
    if (event.kind >= 0 && event.kind < PointerEvent::kindCount) {
        previous[event.kind] = current[event.kind];
        current[event.kind] = event;
    }
    lastKind = event.kind;
    x = event.x;
    y = event.y;
    // The id is taken only by an inactive record, so a pressed record keeps its pointer.
    if (!active) {
        active = true;
        id = event.id;
    }
    // Only a press or a drag keeps the record active; a release frees it for the next pointer.
    active = event.kind == PointerEvent::Press || event.kind == PointerEvent::Drag;
}

void Input::setHover(float x, float y)
{
    if (mapper_)
        mapper_(x, y);
    hoverX_ = x;
    hoverY_ = y;
    hovering_ = true;
}

bool Input::hover(float& x, float& y) const
{
    x = hoverX_;
    y = hoverY_;
    return hovering_;
}

void Input::addPointerEvent(PointerEvent event)
{
    ++eventsThisFrame_;
    if (mapper_)
        mapper_(event.x, event.y);
    if (event.time <= 0.0)
        event.time = static_cast<double>(std::time(nullptr));

    PointerRecord* target = nullptr;
    for (PointerRecord& record : records_)
        if (record.active && record.id == event.id) {
            target = &record;
            break;
        }
    if (!target)
        for (PointerRecord& record : records_)
            if (!record.active) {
                target = &record;
                break;
            }
    // With ten records pressed, a new pointer clears every record and restarts at record 0.
    if (!target) {
        for (PointerRecord& record : records_)
            record.reset();
        target = &records_[0];
    }
    target->apply(event);
}

void Input::beginFrame()
{
    eventsLastFrame_ = eventsThisFrame_;
    eventsThisFrame_ = 0;
    focusChanged_ = false;
    pressed_ = 0;
    for (const PointerRecord& record : records_)
        if (record.isDown())
            ++pressed_;
}

void Input::takeCode(int code)
{
    // A held key repeats its code, so only the first one counts: Pause, Pause, None, Pause gives
    // Pause, None, None, Pause.
    if (code == lastCode_) {
        frameCode_ = Code_None;
        return;
    }
    lastCode_ = code;
    frameCode_ = code;
}

int Input::indexOfPointer(int id) const
{
    for (int i = 0; i < recordCount; ++i)
        if (records_[i].id == id)
            return i;
    return -1;
}

PointerRecord* Input::recordOfPointer(int id)
{
    const int index = indexOfPointer(id);
    return index < 0 ? nullptr : &records_[index];
}

const PointerRecord* Input::recordOfPointer(int id) const
{
    const int index = indexOfPointer(id);
    return index < 0 ? nullptr : &records_[index];
}

bool Input::isIdle() const
{
    // Counting last frame's events keeps the frame right after the final event from reading as
    // idle.
    if (pressed_ != 0 || eventsThisFrame_ != 0 || eventsLastFrame_ != 0 || frameCode_ != Code_None)
        return false;
    for (const PointerRecord& record : records_)
        if (record.active)
            return false;
    return true;
}

} // namespace JX
