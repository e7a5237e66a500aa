// The side games on the real driver: one Update plus Draw of the card roulette with its wheel
// spinning, and of find the queen with its cards swapping, at 960 x 640 and 1920 x 1080 (the
// floor of such a window is BM_ClearAndPresentFloor). They need a display (xvfb-run -a) and the
// resource folder beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"
#include "Overdraw.h"

#include "app/GameManager.h"
#include "app/GameState_Layouts.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/sidegames/Roulette.h"
#include "game/screens/sidegames/StreetShuffle.h"
#include "layout/Layout.h"

#include <cstdlib>
#include <memory>

namespace {

// A manager with the splash, the poker table (the cards' owner) and the side game, on an open
// window, entered straight from the splash.
template <typename Screen>
class SideGame {
public:
    SideGame(benchmark::State& state, int width, int height)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        JX::Settings::instance().registerKey("fullscreen", "0");
        if (!openBenchWindow(window_, state, width, height))
            return;
        manager_ = std::make_unique<JX::GameManager>(bench_game::unpaced);
        manager_->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
        if (!bench_game::readResourceList(width, height)) {
            state.SkipWithError("no res.xml in the resource folder beside the program");
            return;
        }
        Tolvik::GameplayController::live().set_current_mode(Tolvik::open_mode);
        Tolvik::GameplayController::live().load_mode(Tolvik::open_mode, false);
        Tolvik::set_gamble_lost(false);
        manager_->RegisterState(new JX::GameState_Layouts(Tolvik::screen_splash, JX::GameState_Layouts::Files {}));
        manager_->RegisterState(new Tolvik::Poker);
        manager_->RegisterState(new Screen);
        JX::RAL::setSwapInterval(false);
        manager_->SetFixedFrameStep(bench_game::frameStep);
        Frame();
        manager_->SwitchTo(Screen::id);
        JX::GameStates& states = manager_->GetStates();
        if (!PlayUntil([&states] { return states.CurrentId() == Screen::id && !states.IsSwitching(); })) {
            state.SkipWithError("the side game did not open");
            return;
        }
        // Past the enter transition and the fades.
        for (int i = 0; i < 60; ++i)
            Frame();
        ready_ = true;
    }
    ~SideGame()
    {
        manager_.reset();
        JX::Resources::instance().clear();
    }

    void Frame()
    {
        manager_->Update();
        manager_->Draw();
    }
    template <typename Done>
    bool PlayUntil(Done done)
    {
        return bench_game::playUntil(*manager_, done);
    }
    void SetFrameStep(float seconds) { manager_->SetFixedFrameStep(seconds); }
    JX::GameManager& manager() const { return *manager_; }
    Screen& screen() const { return *static_cast<Screen*>(manager_->GetStates().Current()); }
    JX::Layout& layout() const { return *screen().GetLayout(JX::GameState::Slot_Main); }
    bool ready() const { return ready_; }

private:
    JX::HiddenWindow window_;
    std::unique_ptr<JX::GameManager> manager_;
    bool ready_ = false;
};

void BM_RouletteSpinningFrame(benchmark::State& state)
{
    SideGame<Tolvik::Roulette> game(state, int(state.range(0)), int(state.range(1)));
    if (!game.ready())
        return;
    game.layout().GetVariable("bet") = "red_1";
    game.Frame();
    game.layout().SetVariableInt("start_click", 1);
    if (!game.PlayUntil([&game] { return game.screen().phase() == Tolvik::Roulette::phase_spinning; })) {
        state.SkipWithError("the wheel did not start");
        return;
    }
    timeFrames(state, int(state.range(0)), int(state.range(1)), game.manager(), [&game] {
        // Kept turning at full speed, whatever the number of frames.
        if (game.screen().wheel().speed() < 150.0f)
            game.screen().wheel().spin(180.0f);
        game.Frame();
    });
}
BENCHMARK(BM_RouletteSpinningFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_StreetShuffleSwappingFrame(benchmark::State& state)
{
    SideGame<Tolvik::StreetShuffle> game(state, int(state.range(0)), int(state.range(1)));
    if (!game.ready())
        return;
    game.layout().SetVariableInt(Tolvik::StreetShuffle::start_trigger, Tolvik::StreetShuffle::started);
    if (!game.PlayUntil([&game] { return game.screen().phase() == Tolvik::StreetShuffle::phase_shuffling; })) {
        state.SkipWithError("the shuffle did not start");
        return;
    }
    // Short frames of game time, so that one game's swaps outlast the measurement.
    game.SetFrameStep(1.0f / 600.0f);
    timeFrames(state, int(state.range(0)), int(state.range(1)), game.manager(), [&game] { game.Frame(); });
    if (game.screen().phase() != Tolvik::StreetShuffle::phase_shuffling)
        state.SkipWithError("the shuffle ended while it was measured");
}
BENCHMARK(BM_StreetShuffleSwappingFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
