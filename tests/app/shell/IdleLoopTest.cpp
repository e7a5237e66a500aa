// The window's loop on a settled screen, paced by the real clock: it waits for events between
// frames, and a key or a game controller's press that comes during the wait reaches the
// screens in the next frame.
#include "ShellTestSupport.h"

#include "appcore/Input.h"

#include <thread>
#include <vector>

using namespace JX;
using shell_test::ShellTest;

namespace {

class IdleLoopTest : public ShellTest {
protected:
    // Measured, paced frames until the screen (which draws nothing) has settled.
    void Settle()
    {
        manager->SetFixedFrameStep(0.0f);
        for (int i = 0; i < 100 && manager->IdleWaitMilliseconds() == 0; ++i)
            window->RunOnce();
        ASSERT_GT(manager->IdleWaitMilliseconds(), 0);
        log->codes.clear();
    }

    // Turns until a code reaches the screens (at most 50, each waiting at most
    // GameManager::idleWaitMilliseconds).
    std::vector<int> CodesOfTheNextFrames()
    {
        std::vector<int> seen;
        for (int i = 0; i < 50 && seen.empty(); ++i) {
            window->RunOnce();
            for (int code : log->codes)
                if (code != Input::Code_None)
                    seen.push_back(code);
        }
        return seen;
    }
};

TEST_F(IdleLoopTest, AKeyPressedWhileTheLoopWaitsReachesTheScreensInTheNextFrame)
{
    Open();
    Settle();
    std::thread typist([this] {
        SDL_Delay(30);
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.windowID = SDL_GetWindowID(window->GetWindow());
        Push(event);
    });
    // The key comes in a turn's wait, which it ends.
    window->RunOnce();
    typist.join();
    EXPECT_EQ(CodesOfTheNextFrames(), std::vector<int> {Input::Code_Confirm});
}

TEST_F(IdleLoopTest, AControllersPressWhileTheLoopWaitsArrives)
{
    Open();
    // The controllers start after the first frame; then a virtual one is plugged in.
    manager->SetFixedFrameStep(frameStep);
    for (int i = 0; i < 3; ++i)
        window->RunOnce();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Settle();
    // Nothing pumps SDL's events but the loop itself.
    std::thread player([stick] {
        SDL_Delay(30);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    });
    window->RunOnce();
    player.join();
    EXPECT_EQ(CodesOfTheNextFrames(), std::vector<int> {Input::Code_Confirm});
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    window->RunOnce();
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    window->RunOnce();
}

} // namespace
