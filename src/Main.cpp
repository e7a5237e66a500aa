// The game program: one window that runs the casino screen by screen until the player
// closes it; the player's files are saved on the way out.
#include "app/GameManager.h"
#include "app/MainWindow.h"
#include "appcore/Settings.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/menus/Quit.h"
#include "game/screens/menus/Quorvane.h"
#include "layout/Tutorials.h"

#include <SDL.h>

#include <cstdio>
#include <new>

namespace {

// The game's screens; the first one registered is the first one shown.
void registerScreens(JX::GameManager& manager)
{
    manager.RegisterState(new (std::nothrow) Tolvik::Quorvane);
    manager.RegisterState(new (std::nothrow) Tolvik::Quit);
}

} // namespace

int main()
{
    JX::MainWindow::InstallSignalHandlers();
    // The game starts in a window; registered before the core's own keys so that this default wins.
    JX::Settings::instance().registerKey("fullscreen", "0");
    JX::GameManager* manager = JX::GameManager::Instance();
    if (!manager)
        return 1;
    // The rules ask the running screens whether a hint or a sub-screen holds the game.
    Tolvik::LiveScreens screens(*manager, JX::Tutorials::instance());
    Tolvik::GameplayController::live().set_screens(&screens);
    int result = 0;
    {
        JX::MainWindow window(*manager);
        registerScreens(*manager);
        if (window.Open()) {
            window.Run();
            // The player was told on stderr; the exit code says it too.
            result = manager->SavesFailing() ? 1 : 0;
        } else {
            std::fprintf(stderr, "tolvik: cannot open the game window: %s\n", SDL_GetError());
            result = 1;
        }
    }
    Tolvik::GameplayController::live().set_screens(nullptr);
    JX::GameManager::DestroyInstance();
    return result;
}
