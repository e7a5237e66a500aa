// The poker table on the real driver: one Update plus Draw with all five reels spinning, at
// 960 x 640 and 1920 x 1080, with the frame's overdraw, beside the floor of the same window (a
// frame that only clears and presents) measured in the same run; the peak memory of a copy of
// the program at the table; the switch from the splash to the table, timed until the table's
// first frame is drawn; and hands played with the strategy coach's hints and panel on, with
// the longest frame and the frames above a 60 Hz frame's budget. They need a display
// (xvfb-run -a) and the resource folder beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"
#include "FrameCosts.h"
#include "Overdraw.h"
#include "PeakMemory.h"

#include "app/GameManager.h"
#include "app/GameState_Layouts.h"
#include "appcore/Input.h"
#include "appcore/Settings.h"
#include "data/Resources.h"
#include "game/rules/CoachMode.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"

#include <cstdlib>

namespace {

using bench_game::playUntil;
using bench_game::readResourceList;
using bench_game::unpaced;

// A manager with the splash (an empty screen) and the poker table, on an open window, moving
// on by fixed steps.
class Table {
public:
    Table(int width, int height)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        JX::Settings::instance().registerKey("fullscreen", "0");
        failure_ = openWindow(window_, width, height);
        if (failure_)
            return;
        manager_ = std::make_unique<JX::GameManager>(unpaced);
        manager_->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
        manager_->SetFixedFrameStep(bench_game::frameStep);
        if (!readResourceList(width, height)) {
            failure_ = "no res.xml in the resource folder beside the program";
            return;
        }
        Tolvik::GameplayController::live().set_current_mode(Tolvik::open_mode);
        manager_->RegisterState(new JX::GameState_Layouts(Tolvik::screen_splash, JX::GameState_Layouts::Files {}));
        manager_->RegisterState(new Tolvik::Poker);
        JX::RAL::setSwapInterval(false);
        Frame();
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
    // Switches to the table and plays until its first frame is drawn (nothing after a failure).
    void EnterTable()
    {
        if (failure_)
            return;
        manager_->SwitchTo(Tolvik::screen_poker);
        if (!Played([this] { return Poker() != nullptr; }, "the table did not open"))
            return;
        Frame();
    }
    // Plays until the table waits for the deal, deals and keeps every reel spinning (nothing
    // after a failure).
    void SpinReels()
    {
        if (failure_)
            return;
        Tolvik::PokerRules& rules = Poker()->rules();
        if (!Played([&rules] { return rules.phase() == Tolvik::PokerRules::phase_waiting && rules.idle(); },
                "the table never waited for the deal"))
            return;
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
    // Null while everything went as planned, else what went wrong.
    const char* failure() const { return failure_; }
    JX::GameManager& manager() const { return *manager_; }

private:
    template <typename Done>
    bool Played(Done done, const char* failure)
    {
        if (!playUntil(*manager_, done))
            failure_ = failure;
        return !failure_;
    }

    JX::HiddenWindow window_;
    std::unique_ptr<JX::GameManager> manager_;
    const char* failure_ = nullptr;
};

// False, with the benchmark marked skipped, when the table went wrong.
bool fine(const Table& table, benchmark::State& state)
{
    if (table.failure())
        state.SkipWithError(table.failure());
    return !table.failure();
}

void BM_PokerTableSpinningFrame(benchmark::State& state)
{
    Table table(int(state.range(0)), int(state.range(1)));
    table.EnterTable();
    table.SpinReels();
    if (!fine(table, state))
        return;
    timeFrames(state, int(state.range(0)), int(state.range(1)), table.manager(), [&table] { table.Frame(); });
}
BENCHMARK(BM_PokerTableSpinningFrame)->Args({960, 640})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The memory case: the table at 960 x 640 with its reels spinning for a second.
bool tableSpinning()
{
    Table table(960, 640);
    table.EnterTable();
    table.SpinReels();
    if (table.failure())
        return false;
    for (int i = 0; i < 60; ++i)
        table.Frame();
    return true;
}
[[maybe_unused]] const bool tableSpinningAdded = bench_memory::addCase("poker-table", tableSpinning);

void BM_PokerTablePeakMemory(benchmark::State& state)
{
    bench_memory::measurePeak(
        state, "poker-table", "the table did not run (a display and the resource folder are needed)");
}
BENCHMARK(BM_PokerTablePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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
            Table table(960, 640);
            if (!fine(table, state))
                return;
            state.ResumeTiming();
            table.EnterTable();
            finishDrawing();
            if (!fine(table, state))
                return;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplashToPokerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

// Hands at the table with the coach's hints on and its panel open at every decision: every
// frame's processor time on the game's thread from the deal to the result, the tables built
// before (the coach waits for them once, as scripted play does, before the frames counted).
void BM_PokerTableCoachFrames(benchmark::State& state)
{
    constexpr double frame_budget_ms = 1000.0 / 60.0;
    constexpr int hands = 5;
    Tolvik::register_coach_setting(JX::Settings::instance());
    JX::Settings::instance().setInt(Tolvik::coach_setting, static_cast<int>(Tolvik::CoachMode::hints));
    Tolvik::Poker::set_coach_waits_for_tables(true);
    Table table(960, 640);
    table.EnterTable();
    if (!fine(table, state))
        return;
    Tolvik::PokerRules& rules = table.Poker()->rules();
    JX::GameManager& manager = table.manager();
    auto waiting = [&rules] { return rules.phase() == Tolvik::PokerRules::phase_waiting && rules.idle(); };
    playUntil(manager, waiting);
    for (auto _ : state) {
        bench_game::FrameCosts costs;
        for (int hand = 0; hand < hands && table.Poker(); ++hand) {
            for (unsigned press = 0; press < 3 && rules.phase() == Tolvik::PokerRules::phase_waiting; ++press) {
                manager.GetStates().Current()->GetLayout(0)->SetVariableInt("play_down", 1);
                costs.Frame(manager);
                manager.GetStates().Current()->GetLayout(0)->SetVariableInt("play_down", 0);
                for (int frame = 0; frame < 600 && !waiting() && table.Poker()->Children().CurrentId() < 0; ++frame)
                    costs.Frame(manager);
                manager.DispatchEvent(JX::Input::Code_Coach);
                costs.Frame(manager);
                manager.DispatchEvent(JX::Input::Code_None);
            }
            // The win is collected (a loss closes by itself) and the next hand waits for its deal.
            playUntil(manager, [&table] { return table.Poker()->Children().CurrentId() >= 0; });
            if (JX::GameState* result = table.Poker()->Children().Current(); result && result->GetLayout(0))
                result->GetLayout(0)->SetVariableInt("cashin_click", 1);
            playUntil(manager, [&] { return waiting() && rules.draws_left() == Tolvik::PokerRules::draws_at_deal; });
        }
        state.counters["longest_ms"] = costs.Longest();
        state.counters["frames"] = double(costs.Frames());
        state.counters["over_budget"] = double(costs.Over(frame_budget_ms));
    }
    Tolvik::Poker::set_coach_waits_for_tables(false);
    JX::Settings::instance().setInt(Tolvik::coach_setting, static_cast<int>(Tolvik::CoachMode::off));
}
BENCHMARK(BM_PokerTableCoachFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
