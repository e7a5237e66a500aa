// The main menu on the real driver: start-up to the menu's first drawn frame (the game manager,
// the screens, the resource list and the menu's layouts, pictures and song), and the way from
// the menu through a mode's information to the poker table, timed from the click on play until
// the table's first frame is drawn. They need a display (xvfb-run -a) and the resource folder
// beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"

#include "app/GameManager.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int width = 960;
constexpr int height = 640;

// The game as the program starts it, without the splash: the menu first, then the table.
class MenuGame {
public:
    explicit MenuGame(benchmark::State& state)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        JX::Settings::instance().registerKey("fullscreen", "0");
        ready_ = openBenchWindow(window_, state, width, height);
        JX::RAL::setSwapInterval(false);
    }
    ~MenuGame()
    {
        manager_.reset();
        JX::Resources::instance().clear();
    }

    // Builds the manager and the screens and plays until the menu's first frame is drawn.
    bool StartUp(benchmark::State& state)
    {
        manager_ = std::make_unique<JX::GameManager>(bench_game::unpaced);
        manager_->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
        if (!bench_game::readResourceList(width, height)) {
            state.SkipWithError("no res.xml in the resource folder beside the program");
            return false;
        }
        Tolvik::GameplayController::live().set_current_mode(Tolvik::no_mode);
        manager_->RegisterState(new Tolvik::MainMenu);
        manager_->RegisterState(new Tolvik::Poker);
        Frame();
        while (manager_->GetStates().CurrentId() != Tolvik::screen_main_menu)
            Frame();
        Frame();
        return true;
    }
    // Opens the mode's information as a click on its card does, and waits until it stands.
    void OpenInfo(int32_t mode)
    {
        JX::GameState* menu = manager_->GetStates().Current();
        menu->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("selected", mode + 1);
        while (!menu->Children().Current() || menu->Children().IsSwitching())
            Frame();
        for (int i = 0; i < 30; ++i)
            Frame();
    }
    // Clicks play and plays until the table's first frame is drawn.
    void Play()
    {
        JX::GameState* info = manager_->GetStates().Current()->Children().Current();
        info->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("play_click", 1);
        while (manager_->GetStates().CurrentId() != Tolvik::screen_poker || manager_->GetStates().IsSwitching())
            Frame();
        Frame();
    }
    void Frame()
    {
        manager_->Update();
        manager_->Draw();
    }
    bool ready() const { return ready_; }

private:
    JX::HiddenWindow window_;
    std::unique_ptr<JX::GameManager> manager_;
    bool ready_ = false;
};

void BM_StartUpToTheMainMenu(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            MenuGame game(state);
            if (!game.ready())
                return;
            state.ResumeTiming();
            if (!game.StartUp(state))
                return;
            finishDrawing();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainMenuToPokerTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            MenuGame game(state);
            if (!game.ready() || !game.StartUp(state))
                return;
            game.OpenInfo(Tolvik::open_mode);
            state.ResumeTiming();
            game.Play();
            finishDrawing();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuToPokerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
