// The main menu on the real driver: start-up through the splash to the menu's first drawn frame
// (the game manager, the screens, the resource list, the splash's first frame, and the switch
// to the menu with its layouts, pictures and song; not the splash's own frames); a frame of the menu
// and of a mode's information, with their overdraw; and the way from the menu through a mode's
// information to the poker table, timed from the clicks on the mode's card and on play until
// the information stands and the table's first frame is drawn. The game moves on by fixed steps and every wait is bounded, so a busy machine makes
// them slower but never endless. They need a display (xvfb-run -a) and the resource folder
// beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"
#include "FrameCosts.h"
#include "Overdraw.h"

#include "app/GameManager.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/ScreenId.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/menus/Quorvane.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int width = 960;
constexpr int height = 640;

// The game as the program starts it, without the splash: the menu first, then the table. A
// step that does not come about within the frame limit leaves the reason in failure().
class MenuGame {
public:
    MenuGame()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        JX::Settings::instance().registerKey("fullscreen", "0");
        failure_ = openWindow(window_, width, height);
        JX::RAL::setSwapInterval(false);
    }
    ~MenuGame()
    {
        manager_.reset();
        JX::Resources::instance().clear();
    }

    // Builds the manager and the screens and plays until the menu's first frame is drawn.
    void StartUp()
    {
        if (!Build(false))
            return;
        Frame();
        if (Played([this] { return manager_->GetStates().CurrentId() == Tolvik::screen_main_menu; },
                "the main menu did not open"))
            Frame();
    }
    // The same as the program starts: the splash first, which leads to the menu. The splash's
    // own frames up to its switch are what it was designed to show, so the benchmark's clock
    // stands still for them: it counts the start-up to the first frame, the switch and the
    // menu's first frame.
    void StartUpThroughTheSplash(benchmark::State& state)
    {
        if (!Build(true))
            return;
        Frame();
        JX::GameStates& states = manager_->GetStates();
        for (int frame = 0; frame < bench_game::frameLimit && states.CurrentId() != Tolvik::screen_main_menu; ++frame) {
            const bool switching = states.IsSwitching() && states.Current()->IsFinished(JX::GameState::Slot_Leave, true);
            if (!switching)
                state.PauseTiming();
            Frame();
            if (!switching)
                state.ResumeTiming();
        }
        if (states.CurrentId() != Tolvik::screen_main_menu)
            failure_ = "the splash did not lead to the main menu";
        else
            Frame();
    }
    // Closes the welcome the menu opens on its first showing, as its back button does, and
    // waits until the menu stands alone.
    void CloseWelcome()
    {
        if (failure_ || !Played([this] { return SubScreenStanding(Tolvik::screen_welcome); }, "no welcome came"))
            return;
        Menu().Children().Current()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("back_click", 1);
        Played([this] { return !Menu().Children().CurrentOrPending(); }, "the welcome did not close");
    }
    // Opens the mode's information as a click on its card does, and waits until it stands.
    void OpenInfo(int32_t mode)
    {
        if (failure_)
            return;
        Menu().GetLayout(JX::GameState::Slot_Main)->SetVariableInt("selected", mode + 1);
        Played([this] { return SubScreenStanding(Tolvik::screen_game_info); }, "the mode's information did not open");
    }
    // Half a second of the player reading what stands.
    void Read()
    {
        for (int i = 0; i < 30; ++i)
            Frame();
    }
    // The menu as a player finds it, then the mode's information open over it.
    void StartUpToInfo(int32_t mode)
    {
        StartUp();
        CloseWelcome();
        OpenInfo(mode);
        Read();
    }
    // Clicks play and plays until the table's first frame is drawn.
    void Play()
    {
        if (failure_)
            return;
        Menu().Children().Current()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("play_click", 1);
        JX::GameStates& states = manager_->GetStates();
        if (Played([&states] { return states.CurrentId() == Tolvik::screen_poker && !states.IsSwitching(); },
                "the table did not open"))
            Frame();
    }
    void Frame()
    {
        if (costs_) {
            costs_->Frame(*manager_);
            return;
        }
        manager_->Update();
        manager_->Draw();
    }
    // The frames' costs go to costs from now on (null: they are not kept).
    void KeepCosts(bench_game::FrameCosts* costs) { costs_ = costs; }
    // Null while everything went as planned, else what went wrong.
    const char* failure() const { return failure_; }
    JX::GameManager& manager() const { return *manager_; }

private:
    // The manager, the resource list and the screens, the splash first when asked for; false
    // after a failure.
    bool Build(bool withSplash)
    {
        if (failure_)
            return false;
        manager_ = std::make_unique<JX::GameManager>(bench_game::unpaced);
        manager_->SetScreen(width, height, float(width) / float(height), 1.0f, 1.0f);
        manager_->SetFixedFrameStep(bench_game::frameStep);
        if (!bench_game::readResourceList(width, height)) {
            failure_ = "no res.xml in the resource folder beside the program";
            return false;
        }
        Tolvik::GameplayController::live().set_current_mode(Tolvik::no_mode);
        if (withSplash)
            manager_->RegisterState(new Tolvik::Quorvane(Tolvik::screen_main_menu, Tolvik::MainMenu::layout_file));
        manager_->RegisterState(new Tolvik::MainMenu);
        manager_->RegisterState(new Tolvik::Poker);
        return true;
    }
    JX::GameState& Menu() const { return *manager_->GetStates().Current(); }
    bool SubScreenStanding(int id) const
    {
        return Menu().Children().CurrentId() == id && !Menu().Children().IsSwitching();
    }
    template <typename Done>
    bool Played(Done done, const char* failure)
    {
        if (!bench_game::playFramesUntil(done, [this] { Frame(); }))
            failure_ = failure;
        return !failure_;
    }

    JX::HiddenWindow window_;
    std::unique_ptr<JX::GameManager> manager_;
    const char* failure_ = nullptr;
    bench_game::FrameCosts* costs_ = nullptr;
};

// False, with the benchmark marked skipped, when the game went wrong.
bool fine(const MenuGame& game, benchmark::State& state)
{
    if (game.failure())
        state.SkipWithError(game.failure());
    return !game.failure();
}

void BM_StartUpToTheMainMenu(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            MenuGame game;
            state.ResumeTiming();
            game.StartUpThroughTheSplash(state);
            finishDrawing();
            state.PauseTiming();
            if (!fine(game, state))
                return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of the menu alone, past its arrival.
void BM_MainMenuFrame(benchmark::State& state)
{
    MenuGame game;
    game.StartUp();
    game.CloseWelcome();
    if (!fine(game, state))
        return;
    timeFrames(state, width, height, game.manager(), [&game] { game.Frame(); });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// One frame of the menu with a mode's information open over it.
void BM_ModeInformationFrame(benchmark::State& state)
{
    MenuGame game;
    game.StartUpToInfo(Tolvik::open_mode);
    if (!fine(game, state))
        return;
    timeFrames(state, width, height, game.manager(), [&game] { game.Frame(); });
}
BENCHMARK(BM_ModeInformationFrame)->Unit(benchmark::kMillisecond);

// From the click on a mode's card in the menu until its information stands, and from the click
// on play until the table's first frame is drawn (the half second the player reads in between
// not timed). Besides the times, what the switches cost the game thread beyond the frames of
// their transitions, and their longest frame.
void BM_MainMenuToPokerTable(benchmark::State& state)
{
    bench_game::FrameCosts costs;
    for (auto _ : state) {
        state.PauseTiming();
        {
            MenuGame game;
            game.StartUp();
            game.CloseWelcome();
            if (!fine(game, state))
                return;
            game.KeepCosts(&costs);
            state.ResumeTiming();
            game.OpenInfo(Tolvik::open_mode);
            state.PauseTiming();
            game.KeepCosts(nullptr);
            game.Read();
            game.KeepCosts(&costs);
            state.ResumeTiming();
            game.Play();
            finishDrawing();
            state.PauseTiming();
            if (!fine(game, state))
                return;
        }
        state.ResumeTiming();
    }
    state.counters["beyond transitions ms CPU"] = costs.Beyond() / double(state.iterations());
    state.counters["longest frame ms CPU"] = costs.Longest();
    state.counters["frames"] = double(costs.Frames()) / double(state.iterations());
}
BENCHMARK(BM_MainMenuToPokerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
