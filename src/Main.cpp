// The game program: one window that runs the casino screen by screen until the player
// closes it; the player's files are saved on the way out.
#include "app/GameManager.h"
#include "app/MainWindow.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/Closure.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameModes.h"
#include "game/rules/GamePlayStorage.h"
#include "game/rules/GameRecords.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/menus/Quit.h"
#include "game/screens/menus/Quorvane.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/Tutorials.h"

#include <SDL.h>

#include <cstdio>
#include <new>

namespace {

// The live game's records (score tables, achievements, cash histories, texts) and its saved
// games: read when the game starts, written when it quits.
class SavedGame {
public:
    explicit SavedGame(JX::GameManager& manager)
        : manager_(manager)
        , records_(manager.GetLeaderboards(), Tolvik::AllStatistics::instance(), JX::LocaleManager::instance())
        , storage_(Tolvik::GameplayController::live())
    {
        Tolvik::GameplayController::live().set_services(&records_);
        storage_.load_gameplay();
        manager.SetGameplaySave(JX::Closure<void>(this, &SavedGame::save));
    }
    ~SavedGame()
    {
        manager_.SetGameplaySave(JX::Closure<void>());
        Tolvik::GameplayController::live().set_services(nullptr);
    }
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

private:
    void save() { storage_.save_gameplay(); }

    JX::GameManager& manager_;
    Tolvik::GameRecords records_;
    Tolvik::GamePlayStorage storage_;
};

// The game's screens; the first one registered is the first one shown. Until the main menu
// exists the splash leads straight to the poker table in the open game.
void registerScreens(JX::GameManager& manager)
{
    Tolvik::GameplayController::live().set_current_mode(Tolvik::open_mode);
    manager.RegisterState(new (std::nothrow) Tolvik::Quorvane(Tolvik::screen_poker));
    manager.RegisterState(new (std::nothrow) Tolvik::Poker);
    manager.RegisterState(new (std::nothrow) Tolvik::GameOver);
    manager.RegisterState(new (std::nothrow) Tolvik::GameFinished);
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
        SavedGame saved(*manager);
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
