// Shared set-up of the window tests: the player-data and resource folders in a temporary
// place, a game manager without sound, the main window, and a first screen that records the
// event codes it sees. The Xvfb server comes from the render tests' environment.
#pragma once

#include "support/SlotFolders.h"

#include "app/GameManager.h"
#include "app/GameState.h"
#include "app/MainWindow.h"
#include "appcore/Settings.h"
#include "data/Resources.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shell_test {

class EventLog : public JX::GameState {
public:
    explicit EventLog(int id)
        : GameState(id)
    {
    }
    bool HandleEvent(int code) override
    {
        codes.push_back(code);
        return true;
    }
    std::vector<int> codes;
};

class ShellTest : public testing::Test {
protected:
    static constexpr float frameStep = 1.0f / 60.0f;

    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        // As the game does before anything registers the core's keys: it starts in a window.
        JX::Settings::instance().registerKey("fullscreen", "0");
        JX::Resources::instance().clear();
        JX::Settings::instance().reset();
        manager = std::make_unique<JX::GameManager>();
        // Every frame moves the game on by exactly one step, as scripted play does, so what a
        // test sees does not depend on how fast the machine draws.
        manager->SetFixedFrameStep(frameStep);
        window = std::make_unique<JX::MainWindow>(*manager);
        RegisterScreens();
    }

    // The first screen (without one the manager would read the player's files on every frame).
    virtual void RegisterScreens()
    {
        log = new EventLog(1);
        manager->RegisterState(log);
    }

    void TearDown() override
    {
        window.reset();
        manager.reset();
        JX::Resources::instance().clear();
    }

    // Opens the window and gives it the keyboard (there is no window manager to do that).
    void Open()
    {
        ASSERT_TRUE(window->Open()) << SDL_GetError();
        SDL_SetWindowInputFocus(window->GetWindow());
        // The server gives it at once, but a busy machine may take a while to tell: at most 20 s.
        for (int i = 0; i < 2000 && !(SDL_GetWindowFlags(window->GetWindow()) & SDL_WINDOW_INPUT_FOCUS); ++i) {
            SDL_Delay(10);
            SDL_PumpEvents();
        }
        ASSERT_TRUE(SDL_GetWindowFlags(window->GetWindow()) & SDL_WINDOW_INPUT_FOCUS);
    }

    static void Push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    SDL_Event WindowEvent(Uint32 type) const
    {
        SDL_Event event {};
        event.type = type;
        event.window.windowID = SDL_GetWindowID(window->GetWindow());
        return event;
    }

    // The settings file as the window left it.
    std::string SavedSettings() const { return readFile(folders.playerData() + JX::Settings::fileName); }

    SlotFolders folders;
    std::unique_ptr<JX::GameManager> manager;
    std::unique_ptr<JX::MainWindow> window;
    // The first screen; the manager owns it.
    EventLog* log = nullptr;
};

} // namespace shell_test
