// A game controller driving the real window: SDL's virtual controller is plugged in while the
// game runs, its buttons and stick pressed in a burst between two frames, pulled out and
// plugged in again. Every press reaches the screens, in order, as the key it stands for.
#include "ShellTestSupport.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"

#include <string>
#include <vector>

using namespace JX;
using shell_test::ShellTest;

namespace {

class GamepadTest : public ShellTest {
protected:
    void TearDown() override
    {
        Unplug();
        ShellTest::TearDown();
        LocaleManager::instance().setVariant("");
    }

    // A virtual controller with the standard buttons and axes, as the window sees it once its
    // device event has come.
    void PlugIn()
    {
        const int index = SDL_JoystickAttachVirtual(
            SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps a virtual controller itself";
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        deviceIndex = index;
        Frames(3);
    }

    void Unplug()
    {
        if (!stick)
            return;
        SDL_JoystickClose(stick);
        stick = nullptr;
        SDL_JoystickDetachVirtual(deviceIndex);
        Frames(3);
    }

    // Sets the button or axis and lets SDL turn it into events, without a frame.
    void Button(SDL_GameControllerButton button, bool down)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0), 0) << SDL_GetError();
        SDL_PumpEvents();
    }
    void Tap(SDL_GameControllerButton button)
    {
        Button(button, true);
        Button(button, false);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, axis, value), 0) << SDL_GetError();
        SDL_PumpEvents();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            window->RunOnce();
    }

    // The codes the screens saw since the last call, without the empty frames.
    std::vector<int> Seen()
    {
        std::vector<int> seen;
        for (int code : log->codes)
            if (code != Input::Code_None)
                seen.push_back(code);
        log->codes.clear();
        return seen;
    }

    SDL_Joystick* stick = nullptr;
    int deviceIndex = -1;
};

TEST_F(GamepadTest, ButtonsAndTheStickPressedBetweenTwoFramesAllReachTheScreensInOrder)
{
    Open();
    Frames(2);
    PlugIn();
    Seen();
    Tap(SDL_CONTROLLER_BUTTON_A);
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Tap(SDL_CONTROLLER_BUTTON_X);
    Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Tap(SDL_CONTROLLER_BUTTON_START);
    Tap(SDL_CONTROLLER_BUTTON_Y);
    Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    // The stick pushed left and back, then down and back: the d-pad's left and down.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32000);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 32000);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 1000);
    // A stick barely touched moves nothing.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 9000);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(30);
    EXPECT_EQ(Seen(),
        (std::vector<int> {Input::Code_Confirm, Input::Code_Back, Input::Code_Right, Input::Code_Primary,
            Input::Code_WheelForward, Input::Code_Pause, Input::Code_PayTable, Input::Code_WheelBackward,
            Input::Code_Left, Input::Code_WheelBackward}));
    EXPECT_EQ(manager->GetInput().lastDevice(), Input::Device::Pad);
    EXPECT_STREQ(LocaleManager::instance().variant(), "pad") << "the texts name the controller's buttons";

    SDL_Event key {};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window->GetWindow());
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    Frames(2);
    EXPECT_EQ(Seen(), (std::vector<int> {Input::Code_Back}));
    EXPECT_EQ(manager->GetInput().lastDevice(), Input::Device::Keyboard);
    EXPECT_STREQ(LocaleManager::instance().variant(), "") << "a key names the keys again";
}

TEST_F(GamepadTest, AHeldDirectionMovesOnUntilLetGo)
{
    Open();
    Frames(2);
    PlugIn();
    // The repeat goes by the game's clock: here one fixed step of 1/60 s per frame.
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frames(20);
    EXPECT_EQ(Seen(), std::vector<int> {Input::Code_Right}) << "a third of a second: the press alone";
    Frames(20);
    EXPECT_EQ(Seen(), (std::vector<int>(2, Input::Code_Right))) << "then a repeat every 0.12 s";
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Frames(1);
    Seen();
    Frames(60);
    EXPECT_EQ(Seen(), std::vector<int> {}) << "let go, it stops";
}

TEST_F(GamepadTest, AControllerPulledOutAndPluggedInAgainPlaysOn)
{
    Open();
    Frames(2);
    PlugIn();
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Unplug();
    Frames(2);
    EXPECT_EQ(Seen(), (std::vector<int> {Input::Code_Confirm, Input::Code_Left}));
    PlugIn();
    Tap(SDL_CONTROLLER_BUTTON_B);
    Frames(2);
    EXPECT_EQ(Seen(), (std::vector<int> {Input::Code_Back}));
}

} // namespace
