// The poker table on the real driver: one Update plus Draw with all five reels spinning, at
// 960 x 640 and 1920 x 1080, beside the floor of the same window (a frame that only clears and
// presents) measured in the same run; and the switch from the splash to the table, timed
// until the table's first frame is drawn. They need a display (xvfb-run -a) and the resource
// folder beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"

#include "app/GameManager.h"
#include "app/GameState_Layouts.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"

#include <cstdlib>

namespace {

using bench_game::readResourceList;
using bench_game::unpaced;

// A manager with the splash (an empty screen) and the poker table, on an open window.
class Table {
public:
    Table(benchmark::State& state, int width, int height)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        JX::Settings::instance().registerKey("fullscreen", "0");
        if (!openBenchWindow(window_, state, width, height))
            return;
        manager_ = std::make_unique<JX::GameManager>(unpaced);
        manager_->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
        if (!readResourceList(width, height)) {
            state.SkipWithError("no res.xml in the resource folder beside the program");
            return;
        }
        Tolvik::GameplayController::live().set_current_mode(Tolvik::open_mode);
        manager_->RegisterState(new JX::GameState_Layouts(Tolvik::screen_splash, JX::GameState_Layouts::Files {}));
        manager_->RegisterState(new Tolvik::Poker);
        JX::RAL::setSwapInterval(false);
        Frame();
        ready_ = true;
    }
    ~Table()
    {
        manager_.reset();
        JX::Resources::instance().clear();
    }

    void Frame()
    {
        manager_->Update();
        manager_->Draw();
    }
    // Switches to the table and plays until its first frame is drawn.
    void EnterTable()
    {
        manager_->SwitchTo(Tolvik::screen_poker);
        while (!Poker())
            Frame();
        Frame();
    }
    // Plays until the table waits for the deal, deals and keeps every reel spinning.
    void SpinReels()
    {
        Tolvik::PokerRules& rules = Poker()->rules();
        while (!(rules.phase() == Tolvik::PokerRules::phase_waiting && rules.idle()))
            Frame();
        manager_->GetStates().Current()->GetLayout(0)->SetVariableInt("play_down", 1);
        Frame();
        for (Tolvik::Slot& reel : rules.reels())
            for (int pass = 0; pass < 10000; ++pass)
                reel.add_pass();
        // Past the buttons' fades.
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    Tolvik::Poker* Poker() const
    {
        return manager_->GetStates().CurrentId() == Tolvik::screen_poker
            ? static_cast<Tolvik::Poker*>(manager_->GetStates().Current())
            : nullptr;
    }
    bool ready() const { return ready_; }

private:
    JX::HiddenWindow window_;
    std::unique_ptr<JX::GameManager> manager_;
    bool ready_ = false;
};

void BM_PokerTableSpinningFrame(benchmark::State& state)
{
    Table table(state, int(state.range(0)), int(state.range(1)));
    if (!table.ready())
        return;
    table.EnterTable();
    table.SpinReels();
    for (auto _ : state) {
        table.Frame();
        finishDrawing();
    }
}
BENCHMARK(BM_PokerTableSpinningFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same window only cleared and presented: what any frame costs on this machine.
void BM_ClearAndPresentFloor(benchmark::State& state)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, int(state.range(0)), int(state.range(1))))
        return;
    JX::RAL::setSwapInterval(false);
    for (auto _ : state) {
        JX::RAL::clear(JX::RAL::ClearAllBuffers);
        JX::RAL::swapBuffers();
        finishDrawing();
    }
}
BENCHMARK(BM_ClearAndPresentFloor)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// From the switch request on the splash to the table's first drawn frame: loading its layouts,
// the status bar and the card pictures.
void BM_SplashToPokerTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Table table(state, 960, 640);
            if (!table.ready())
                return;
            state.ResumeTiming();
            table.EnterTable();
            finishDrawing();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplashToPokerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
