// The input gate between the window and the frames: bursts of input that arrive between two
// frames, and what each frame after them gets (its code, its typed character, its pointer event).
#include "app/InputGate.h"
#include "appcore/Input.h"
#include "layout/LayoutTextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JX;

namespace {

using Typing = PlayerInput::WhileTyping;

PlayerInput key(int code, Typing whileTyping = Typing::Code, char typed = 0)
{
    PlayerInput input;
    input.code = code;
    input.whileTyping = whileTyping;
    input.typed = typed;
    return input;
}
PlayerInput repeated(PlayerInput input)
{
    input.repeat = true;
    return input;
}
PlayerInput typed(const char* text)
{
    PlayerInput input;
    input.kind = PlayerInput::Kind::Text;
    for (size_t i = 0; text[i] != 0 && i + 1 < input.text.size(); ++i)
        input.text[i] = text[i];
    return input;
}
PlayerInput button(bool press)
{
    PlayerInput input;
    input.kind = PlayerInput::Kind::Button;
    input.id = 1;
    input.press = press;
    return input;
}
PlayerInput wheel(int turn)
{
    PlayerInput input;
    input.kind = PlayerInput::Kind::Wheel;
    input.turn = turn;
    return input;
}

const PlayerInput enter = key(Input::Code_Confirm, Typing::Character, 13);
const PlayerInput escape = key(Input::Code_Back);
const PlayerInput tab = key(Input::Code_FocusNext);
const PlayerInput space = key(Input::Code_Confirm, Typing::Nothing);

class InputGateTest : public testing::Test {
protected:
    // Offers the burst between two frames, then runs frames until two in a row get nothing;
    // each frame as one word: its code ("c3"), its typed character, "press" or "release", or
    // "-" for nothing (the list ends with one).
    std::vector<std::string> Play(const std::vector<PlayerInput>& burst)
    {
        for (const PlayerInput& input : burst)
            gate.Offer(input);
        std::vector<std::string> frames {Frame()};
        for (std::string next = Frame(); frames.back() != "-" || next != "-"; next = Frame())
            frames.push_back(next);
        return frames;
    }

    // One frame as the window runs it: the game takes the code, the character and the pointer
    // events; then the waiting input goes to the next frame.
    std::string Frame()
    {
        std::string seen;
        if (const int code = gate.TakeFrameCode())
            seen += "c" + std::to_string(code);
        if (text.pending != 0)
            seen += text.pending;
        text.pending = 0;
        if (input.eventsThisFrame() > 0)
            seen += input.record(input.indexOfPointer(1)).lastKind == PointerEvent::Press ? "press" : "release";
        input.beginFrame();
        gate.StartFrame();
        return seen.empty() ? "-" : seen;
    }

    Input input;
    LayoutTextInput text;
    InputGate gate {input, text};
};

struct BurstCase {
    const char* what;
    bool typing;
    std::vector<PlayerInput> burst;
    std::vector<std::string> frames;
};

TEST_F(InputGateTest, EachFrameTakesOneCodeOrCharacterAndTheRestWaitsInOrder)
{
    const std::string confirm = "c" + std::to_string(Input::Code_Confirm);
    const std::string back = "c" + std::to_string(Input::Code_Back);
    const std::string next = "c" + std::to_string(Input::Code_FocusNext);
    const std::string backward = "c" + std::to_string(Input::Code_WheelBackward);
    const BurstCase cases[] = {
        {"a tap: the press and the release in two frames", false, {button(true), button(false)},
            {"press", "release", "-"}},
        {"a key and a click: never in one frame", false, {escape, button(true)}, {back, "press", "-"}},
        {"the same key twice: a frame between, or it reads as held", false, {escape, escape},
            {back, "-", back, "-"}},
        {"two wheel turns: the later one, once", false, {wheel(1), wheel(-1)}, {backward, "-"}},
        {"a repeat that would wait is dropped", false, {tab, repeated(tab)}, {next, "-"}},
        {"Space confirms outside a field", false, {space}, {confirm, "-"}},
        {"in a field Space is typed text, not a code", true, {space, typed(" ")}, {" ", "-"}},
        {"typed text one character a frame, then Enter ends the field", true, {typed("ab"), enter},
            {"a", "b", "\r", "-"}},
        {"outside a field typed text goes nowhere", false, {typed("ab"), escape}, {back, "-"}},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.what);
        text.active = c.typing;
        EXPECT_EQ(Play(c.burst), c.frames);
    }
}

TEST_F(InputGateTest, MoreTextThanTheWaitingRoomIsTypedOnceEachAndInOrder)
{
    // A script may hand more than the window's room between two frames: every character still
    // comes once, in order (it used to type the newest text at the oldest one's offset).
    text.active = true;
    std::string expected;
    std::vector<PlayerInput> burst;
    for (size_t i = 0; i < InputGate::waitingRoom + 40; ++i) {
        const char pair[] = {char('a' + i % 26), char('A' + i % 26), 0};
        burst.push_back(typed(pair));
        expected += pair;
    }
    std::string got;
    for (const std::string& frame : Play(burst))
        if (frame != "-")
            got += frame;
    EXPECT_EQ(got, expected);
}

TEST_F(InputGateTest, AHeldDirectionRepeatsOnTheGamesClockUntilLetGo)
{
    const int right = Input::Code_Right;
    PlayerInput press = key(right);
    press.pad = true;
    gate.PadDirection(right, true, 10.0);
    gate.Offer(press);
    EXPECT_EQ(Frame(), "c" + std::to_string(right));
    EXPECT_EQ(input.lastDevice(), Input::Device::Pad);
    EXPECT_NEAR(gate.UntilPadRepeat(10.1), InputGate::padRepeatDelay - 0.1, 1e-9);

    std::vector<double> repeats;
    for (double now = 10.0; now < 11.0; now += 1.0 / 64.0) {
        gate.RepeatPadDirection(now);
        if (Frame() != "-")
            repeats.push_back(now);
    }
    ASSERT_EQ(repeats.size(), 5u) << "at 0.4 s, then every 0.12 s";
    EXPECT_NEAR(repeats[0], 10.0 + InputGate::padRepeatDelay, 1.0 / 64.0);
    EXPECT_NEAR(repeats[1] - repeats[0], InputGate::padRepeatInterval, 1.0 / 64.0);

    gate.PadDirection(right, false, 11.0);
    EXPECT_LT(gate.UntilPadRepeat(11.0), 0.0);
    gate.RepeatPadDirection(12.0);
    EXPECT_EQ(Frame(), "-");
}

} // namespace
