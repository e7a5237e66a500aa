// InputGate: the player's input on its way from the window to the game's frames. A frame takes
// one key code or one typed character, and neither together with a pointer press or release,
// so that none overwrites or cancels another before the game has seen it; what does not fit
// waits, in order, for the frames after. A d-pad direction held repeats on the game's clock.
// No window system here: the window translates its events into PlayerInput. Owned by the
// window; user-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace JX {

class Input;
struct LayoutTextInput;

// One piece of player input as the gate takes it.
struct PlayerInput {
    enum class Kind : unsigned char { Button, Motion, Wheel, Key, Text, FullScreen };
    // What a key does while a text field is edited.
    enum class WhileTyping : unsigned char {
        // Its code, as anywhere else.
        Code,
        // Nothing here: the field takes it as the text it types.
        Nothing,
        // The character in typed.
        Character,
    };

    Kind kind = Kind::Key;
    // Button: pointer id (1 the left mouse button, 2 any other) pressed or let go at x, y.
    // Motion: the pointer at x, y, dragging while the left button is held.
    int id = 0;
    int x = 0;
    int y = 0;
    bool press = false;
    bool drag = false;
    // Wheel: 1 turned forward, -1 backward.
    int turn = 0;
    // Key (a keyboard key or a game controller's button): its Input::Code (Code_None: nothing
    // to do), what it does in an edited text field, and whether a game controller gave it.
    int code = 0;
    WhileTyping whileTyping = WhileTyping::Code;
    char typed = 0;
    bool pad = false;
    // A key the keyboard repeats while held: not worth waiting for, it would run on after the
    // key is let go.
    bool repeat = false;
    // Text: the characters typed, NUL-ended; only printable ASCII reaches a field.
    std::array<char, 32> text {};
};

class InputGate {
public:
    // The waiting input the window fills from its own queue at most; beyond it the events stay
    // in the window system's queue until there is room. A script may hand more, which wait too.
    static constexpr size_t waitingRoom = 256;
    // A d-pad direction held moves the focus again after the delay, then at every interval (s).
    static constexpr double padRepeatDelay = 0.4;
    static constexpr double padRepeatInterval = 0.12;

    // The frame's pointer events, hover and device go to input; typed characters to text.
    InputGate(Input& input, LayoutTextInput& text);
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Whether the window has the keyboard: without it keys, text and buttons are dropped and the
    // pointer's motion is not followed.
    void SetActive(bool active) { active_ = active; }
    // What F11 and Alt+Enter do when their turn comes.
    void OnFullScreen(std::function<void()> toggle) { toggleFullScreen_ = std::move(toggle); }
    // What happens when the player's device changes between the keyboard and a game controller
    // (after the input's own record of it).
    void OnDeviceChange(std::function<void(bool pad)> changed) { deviceChanged_ = std::move(changed); }

    // Hands the input to this frame when it fits and nothing waits before it; else it waits.
    void Offer(const PlayerInput& input);
    size_t Waiting() const { return count_; }
    // The frame's code for the game (Input::Code), handed over once: the same code on the very
    // next frame reads as a key held, so a second press of it waits one frame more.
    int TakeFrameCode();
    // After a frame: the input that waited goes to the next frame, as much as fits.
    void StartFrame();

    // A d-pad direction (the pad's or the stick's) pressed or let go at the game's time now (s):
    // held, its code repeats.
    void PadDirection(int code, bool down, double now);
    // Forgets the held direction.
    void ReleasePad() { heldPadCode_ = 0; }
    // Repeats the held direction when its time has come and no input waits.
    void RepeatPadDirection(double now);
    // Seconds until the held direction repeats (0 when due), or a negative value when none is held.
    double UntilPadRepeat(double now) const;

private:
    enum Taken : unsigned { Taken_Code = 1, Taken_Character = 2, Taken_Pointer = 4 };

    // Gives the input to the frame; false (nothing done) when it must wait for the next one.
    bool Apply(const PlayerInput& input);
    bool ApplyKey(const PlayerInput& input);
    bool ApplyText(const PlayerInput& input);
    bool ApplyButton(const PlayerInput& input);
    bool ApplyWheel(const PlayerInput& input);
    void ApplyMotion(const PlayerInput& input);
    bool TakeCode(int code);
    bool TakeCharacter(char c);
    void NoteDevice(bool pad);
    void Push(const PlayerInput& input);
    void Pop();

    Input& input_;
    LayoutTextInput& text_;
    std::function<void()> toggleFullScreen_;
    std::function<void(bool)> deviceChanged_;
    bool active_ = true;
    // The code for the next frame and the one the last frame handed over.
    int pendingCode_ = 0;
    int previousCode_ = 0;
    bool codeFromWheel_ = false;
    // What this frame has taken: a code, a character, a press or release per pointer.
    unsigned taken_ = 0;
    // The waiting input, oldest first, in a ring that grows only past the window's room (a
    // script's burst); the head's text may be partly typed already (textOffset_ bytes).
    std::vector<PlayerInput> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
    size_t textOffset_ = 0;
    // The held direction's code (0: none) and the game time of its next repeat.
    int heldPadCode_ = 0;
    double nextPadRepeat_ = 0.0;
};

} // namespace JX
