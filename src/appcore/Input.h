// Input: what the player does with the pointers this frame, and one event code
// per frame from the shell's keys and wheel. Ten pointer records each follow
// one pointer and remember its latest event of every kind. Owned by the game
// manager and lent to the layouts; user-interface thread only.
#pragma once

#include <array>

namespace JX {

struct PointerEvent {
    enum Kind : int { Release = 0, Press = 3, Drag = 4, Empty = 5 };
    static constexpr int kindCount = 5;

    float x = 0.0f;
    float y = 0.0f;
    int kind = Empty;
    // Seconds; an event without a time (<= 0) is stamped on arrival.
    double time = 0.0;
    // 1 for the left mouse button, 2 for any other.
    int id = 0;
};

struct PointerRecord {
    int id = 0;
    // True while the pointer is pressed.
    bool active = false;
    // The latest position, in viewport units (0..1 across the viewport, y down).
    float x = 0.0f;
    float y = 0.0f;
    int lastKind = PointerEvent::Empty;
    std::array<PointerEvent, PointerEvent::kindCount> current {};
    std::array<PointerEvent, PointerEvent::kindCount> previous {};

    void apply(const PointerEvent& event);
    void reset() { *this = PointerRecord(); }
    // The latest event was a press or a drag.
    bool isDown() const { return lastKind == PointerEvent::Press || lastKind == PointerEvent::Drag; }
};

class Input {
public:
    static constexpr int recordCount = 10;

    enum Code : int {
        Code_None = 0,
        Code_Pause = 1,
        Code_Back = 2,
        Code_Confirm = 3,
        Code_WheelForward = 4,
        Code_WheelBackward = 5,
        Code_Left = 6,
        Code_Right = 7,
        // The Tab key and Shift+Tab: the keyboard focus moves on or back.
        Code_FocusNext = 8,
        Code_FocusPrevious = 9,
        // The P key: the layout's pay-table button (shortcut "paytable").
        Code_PayTable = 10,
        // The game controller's X: the layout's primary button wherever the focus is (at the
        // poker table it deals and draws while the d-pad moves between the hold buttons).
        Code_Primary = 11,
        // The C key and the game controller's Back: the poker table's panel of the best holds.
        Code_Coach = 12,
    };

    // Where the player's latest input came from: hints and captions name the keys of a
    // keyboard or the buttons of a game controller.
    enum class Device { Keyboard, Pad };

    // Turns window pixels into viewport units in place; installed by the layer that owns the viewport.
    using ViewportMapper = void (*)(float& x, float& y);

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Without a mapper, positions are taken as viewport units already.
    void setViewportMapper(ViewportMapper mapper) { mapper_ = mapper; }

    // Routes the event to the record following its pointer, else to the first
    // inactive record; with all ten active, the table is reset and record 0 takes it.
    void addPointerEvent(PointerEvent event);
    // Starts a frame: moves the event count to the previous frame and counts the pressed records.
    void beginFrame();
    // Records the shell's code of this frame; the same code twice in a row gives no code.
    void takeCode(int code);
    int frameCode() const { return frameCode_; }
    // A layout that used the code removes it so that layouts below do not act on it too.
    void clearFrameCode() { frameCode_ = Code_None; }

    // The first record, active or not, following that pointer id; null when none does.
    PointerRecord* recordOfPointer(int id);
    const PointerRecord* recordOfPointer(int id) const;
    // Its index in the table, or -1.
    int indexOfPointer(int id) const;
    const PointerRecord& record(int index) const { return records_[index]; }
    int pressedCount() const { return pressed_; }
    int eventsThisFrame() const { return eventsThisFrame_; }
    int eventsLastFrame() const { return eventsLastFrame_; }

    // No pointer pressed or active, no pointer event this or last frame, no code.
    bool isIdle() const;

    // Where the mouse is over the window, pressed or not (window pixels, mapped as pointer
    // events are); the layouts show what it rests on. Cleared when it leaves the window.
    void setHover(float x, float y);
    void clearHover() { hovering_ = false; }
    // False while the mouse is not over the window.
    bool hover(float& x, float& y) const;

    void setLastDevice(Device device) { lastDevice_ = device; }
    Device lastDevice() const { return lastDevice_; }

    // A layout moved its keyboard focus this frame.
    void notifyFocusChanged() { focusChanged_ = true; }
    bool focusChanged() const { return focusChanged_; }

private:
    std::array<PointerRecord, recordCount> records_ {};
    ViewportMapper mapper_ = nullptr;
    int pressed_ = 0;
    int eventsThisFrame_ = 0;
    int eventsLastFrame_ = 0;
    int lastCode_ = Code_None;
    int frameCode_ = Code_None;
    bool focusChanged_ = false;
    float hoverX_ = 0.0f;
    float hoverY_ = 0.0f;
    bool hovering_ = false;
    Device lastDevice_ = Device::Keyboard;
};

} // namespace JX
