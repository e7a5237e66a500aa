#include "app/InputGate.h"

#include "appcore/Input.h"
#include "layout/LayoutTextInput.h"

#include <algorithm>

namespace JX {

InputGate::InputGate(Input& input, LayoutTextInput& text)
    : input_(input)
    , text_(text)
    , ring_(waitingRoom)
{
}

void InputGate::Offer(const PlayerInput& input)
{
    if (count_ == 0 && Apply(input))
        return;
    if (input.repeat)
        return;
    Push(input);
}

int InputGate::TakeFrameCode()
{
    const int code = pendingCode_;
    pendingCode_ = Input::Code_None;
    previousCode_ = code;
    return code;
}

void InputGate::StartFrame()
{
    taken_ = pendingCode_ != Input::Code_None ? unsigned(Taken_Code) : 0u;
    while (count_ > 0 && Apply(ring_[head_]))
        Pop();
}

void InputGate::PadDirection(int code, bool down, double now)
{
    if (down) {
        heldPadCode_ = code;
        nextPadRepeat_ = now + padRepeatDelay;
    } else if (heldPadCode_ == code) {
        heldPadCode_ = 0;
    }
}

void InputGate::RepeatPadDirection(double now)
{
    // A repeat that would have to wait is dropped, as the keyboard's are.
    if (heldPadCode_ == 0 || count_ > 0 || now < nextPadRepeat_)
        return;
    nextPadRepeat_ = now + padRepeatInterval;
    PlayerInput repeat;
    repeat.code = heldPadCode_;
    repeat.pad = true;
    Apply(repeat);
}

double InputGate::UntilPadRepeat(double now) const
{
    return heldPadCode_ == 0 ? -1.0 : std::max(0.0, nextPadRepeat_ - now);
}

bool InputGate::Apply(const PlayerInput& input)
{
    switch (input.kind) {
    case PlayerInput::Kind::Button:
        return ApplyButton(input);
    case PlayerInput::Kind::Motion:
        ApplyMotion(input);
        return true;
    case PlayerInput::Kind::Wheel:
        return ApplyWheel(input);
    case PlayerInput::Kind::Text:
        return !active_ || ApplyText(input);
    case PlayerInput::Kind::Key:
    case PlayerInput::Kind::FullScreen:
        return !active_ || ApplyKey(input);
    }
    return true;
}

bool InputGate::ApplyKey(const PlayerInput& input)
{
    NoteDevice(input.pad);
    if (input.kind == PlayerInput::Kind::FullScreen) {
        if (!input.repeat && toggleFullScreen_)
            toggleFullScreen_();
        return true;
    }
    if (text_.active) {
        switch (input.whileTyping) {
        case PlayerInput::WhileTyping::Nothing:
            return true;
        case PlayerInput::WhileTyping::Character:
            return TakeCharacter(input.typed);
        case PlayerInput::WhileTyping::Code:
            break;
        }
    }
    return input.code == Input::Code_None || TakeCode(input.code);
}

// Text fields take printable ASCII, one character per frame; the characters after it wait for
// the frames after. Without a field being edited the characters go nowhere.
bool InputGate::ApplyText(const PlayerInput& input)
{
    const char* text = input.text.data();
    for (; textOffset_ < input.text.size() && text[textOffset_] != 0; ++textOffset_) {
        const char c = text[textOffset_];
        if (!text_.active || c < 32 || c > 126)
            continue;
        if (!TakeCharacter(c))
            return false;
    }
    textOffset_ = 0;
    return true;
}

// A press and its release (a quick tap) go to two frames, so the game sees the press.
bool InputGate::ApplyButton(const PlayerInput& input)
{
    const unsigned pointer = Taken_Pointer << input.id;
    if (taken_ & (Taken_Code | Taken_Character | pointer))
        return false;
    NoteDevice(false);
    taken_ |= pointer;
    PointerEvent event;
    event.x = static_cast<float>(input.x);
    event.y = static_cast<float>(input.y);
    event.kind = input.press ? PointerEvent::Press : PointerEvent::Release;
    event.id = input.id;
    input_.addPointerEvent(event);
    return true;
}

void InputGate::ApplyMotion(const PlayerInput& input)
{
    if (!active_)
        return;
    input_.setHover(static_cast<float>(input.x), static_cast<float>(input.y));
    if (!input.drag)
        return;
    PointerEvent event;
    event.x = static_cast<float>(input.x);
    event.y = static_cast<float>(input.y);
    event.kind = PointerEvent::Drag;
    event.id = 1;
    input_.addPointerEvent(event);
}

bool InputGate::ApplyWheel(const PlayerInput& input)
{
    if (input.turn == 0)
        return true;
    // A later turn before the next frame replaces an earlier one; a turn is a motion, not a
    // press, so the same turn on the next frame may read as held. Only a key's code or a typed
    // character makes it wait.
    const bool replaces = codeFromWheel_ && pendingCode_ != Input::Code_None;
    if (!replaces && (taken_ & (Taken_Code | Taken_Character)))
        return false;
    taken_ |= Taken_Code;
    pendingCode_ = input.turn > 0 ? Input::Code_WheelForward : Input::Code_WheelBackward;
    codeFromWheel_ = true;
    return true;
}

bool InputGate::TakeCode(int code)
{
    if (taken_ != 0 || code == previousCode_)
        return false;
    taken_ |= Taken_Code;
    pendingCode_ = code;
    codeFromWheel_ = false;
    return true;
}

bool InputGate::TakeCharacter(char c)
{
    if (taken_ != 0)
        return false;
    taken_ |= Taken_Character;
    text_.pending = c;
    return true;
}

void InputGate::NoteDevice(bool pad)
{
    const Input::Device device = pad ? Input::Device::Pad : Input::Device::Keyboard;
    if (input_.lastDevice() == device)
        return;
    input_.setLastDevice(device);
    if (deviceChanged_)
        deviceChanged_(pad);
}

void InputGate::Push(const PlayerInput& input)
{
    if (count_ == ring_.size()) {
        // Only a script hands more than the room: the ring doubles, oldest first again.
        std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
        head_ = 0;
        ring_.resize(ring_.size() * 2);
    }
    ring_[(head_ + count_) % ring_.size()] = input;
    ++count_;
}

void InputGate::Pop()
{
    head_ = (head_ + 1) % ring_.size();
    --count_;
}

} // namespace JX
