// The game left alone: the process's share of one core (user and system time of all its
// threads over 10 s of wall time) on each screen that waits for the player, in the game's
// window run by its own loop: focused, with another window in front, and focused with a
// virtual game controller plugged in, with the frames drawn and presented per second; and the
// time from a key arriving while the loop sleeps to the present of the frame that shows it. The screens are reached by fixed steps, then the loop
// runs as for a player. The floor is BM_FloorIdle. They need a display (xvfb-run -a) and the
// resource folder beside the program; the player's files go to a temporary folder.
#include "BenchGame.h"
#include "BenchWindow.h"
#include "IdleShare.h"

#include "app/GameManager.h"
#include "app/MainWindow.h"
#include "appcore/Settings.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/ScreenId.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/sidegames/BiggerSmaller.h"
#include "layout/Layout.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game in its own window with its player's files in a temporary folder.
class IdleGame {
public:
    IdleGame()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        if ((failure_ = prepareDisplay()))
            return;
        char folder[] = "/tmp/tolvik-idle-XXXXXX";
        if (!mkdtemp(folder)) {
            failure_ = "no temporary folder";
            return;
        }
        folder_ = folder;
        JX::PathBuilder& paths = JX::PathBuilder::instance();
        savedPlayerData_ = paths.directory(JX::PathBuilder::Slot_PlayerData).c_str();
        paths.setDirectory(JX::PathBuilder::Slot_PlayerData, (folder_ + "/").c_str());
        JX::Settings::instance().registerKey("fullscreen", "0");
        manager_ = std::make_unique<JX::GameManager>();
        window_ = std::make_unique<JX::MainWindow>(*manager_);
        JX::RAL::installDriver(&bench_idle::presentTimingDriver());
        Tolvik::GameplayController::live().set_current_mode(Tolvik::no_mode);
        manager_->RegisterState(new Tolvik::MainMenu);
        manager_->RegisterState(new Tolvik::Poker);
        manager_->RegisterState(new Tolvik::BiggerSmaller);
        if (!window_->Open()) {
            failure_ = "the game's window could not be opened";
            return;
        }
        manager_->SetFixedFrameStep(bench_game::frameStep);
        if (!bench_idle::focus(window_->GetWindow()))
            failure_ = "the window did not get the keyboard";
    }
    ~IdleGame()
    {
        window_.reset();
        manager_.reset();
        JX::RAL::installDriver(nullptr);
        JX::Resources::instance().clear();
        if (!folder_.empty()) {
            JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_PlayerData, savedPlayerData_.c_str());
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    IdleGame(const IdleGame&) = delete;
    IdleGame& operator=(const IdleGame&) = delete;

    // Plays fixed steps until done holds, then two seconds more (the screen's arrival and its
    // fades); false with the reason kept when it never did.
    template <typename Done> bool Reach(Done done, const char* failure)
    {
        if (failure_)
            return false;
        manager_->SetFixedFrameStep(bench_game::frameStep);
        if (!bench_game::playFramesUntil(done, [this] { window_->RunOnce(); })) {
            failure_ = failure;
            return false;
        }
        for (int i = 0; i < 120; ++i)
            window_->RunOnce();
        return true;
    }
    bool Standing(int id) const
    {
        const JX::GameStates& states = manager_->GetStates();
        const JX::GameState* top = states.Current();
        if (!top || states.IsSwitching())
            return false;
        if (top->Id() == id)
            return !top->Children().CurrentOrPending();
        return top->Children().CurrentId() == id && !top->Children().IsSwitching();
    }
    JX::Layout* Layout(int id) const
    {
        JX::GameState* top = manager_->GetStates().Current();
        JX::GameState* state = top && top->Id() == id ? top : top ? top->Children().Current() : nullptr;
        return state ? state->GetLayout(JX::GameState::Slot_Main) : nullptr;
    }
    void Press(SDL_Keycode key)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        window_->HandleEvent(event);
    }

    // What the loop costs as a player's game runs it, focused or not, with a controller or not:
    // the share of one core (percent; -1 when the focus could not be moved), and the frames
    // drawn and presented per second.
    struct Cost {
        double share = -1.0;
        double framesPerSecond = 0.0;
        double presentsPerSecond = 0.0;
    };
    Cost Measure(bool focused, bool controller)
    {
        manager_->SetFixedFrameStep(0.0f);
        std::unique_ptr<bench_idle::OtherWindow> other;
        if (!focused) {
            other = std::make_unique<bench_idle::OtherWindow>();
            if (!other->TakeFocusFrom(window_->GetWindow()))
                return {};
        }
        std::unique_ptr<bench_idle::VirtualController> pad;
        if (controller) {
            pad = std::make_unique<bench_idle::VirtualController>();
            // Its device event opens it.
            for (int i = 0; i < 10; ++i)
                window_->RunOnce();
        }
        const unsigned drawn = manager_->GetFramesDrawn();
        const unsigned shown = manager_->GetFramesShown();
        Cost cost;
        cost.share = bench_idle::shareOfCore([this] { window_->RunOnce(); });
        cost.framesPerSecond = (manager_->GetFramesDrawn() - drawn) / bench_idle::measuredSeconds;
        cost.presentsPerSecond = (manager_->GetFramesShown() - shown) / bench_idle::measuredSeconds;
        pad.reset();
        other.reset();
        if (!bench_idle::focus(window_->GetWindow()))
            failure_ = "the window did not get the keyboard back";
        return cost;
    }

    // Keys moving the focus, each pressed while the loop waits on the settled screen: the mean
    // time to the frame that shows it (ms).
    double Latency()
    {
        manager_->SetFixedFrameStep(0.0f);
        constexpr int presses = 10;
        double sum = 0.0;
        for (int i = 0; i < presses; ++i) {
            // Until the screen has settled again (at most 5 s).
            for (int turn = 0; turn < 300 && manager_->IdleWaitMilliseconds() == 0; ++turn)
                window_->RunOnce();
            const unsigned shown = manager_->GetFramesShown();
            sum += bench_idle::inputToFrameMilliseconds(i % 2 ? SDLK_LEFT : SDLK_RIGHT, [this, shown] {
                for (int turn = 0; turn < 100 && manager_->GetFramesShown() == shown; ++turn)
                    window_->RunOnce();
            });
        }
        return sum / presses;
    }

    const char* failure() const { return failure_; }
    JX::GameManager& manager() const { return *manager_; }

private:
    std::unique_ptr<JX::GameManager> manager_;
    std::unique_ptr<JX::MainWindow> window_;
    std::string folder_;
    std::string savedPlayerData_;
    const char* failure_ = nullptr;
};

// Measures the three shares of the screen standing now into the counters "NAME %",
// "NAME, unfocused %" and "NAME, controller %", with the frames drawn and presented per second
// beside each ("NAME, unfocused frames/s", ... "presents/s"; the console's columns only).
void measure(IdleGame& game, benchmark::State& state, const std::string& name)
{
    for (const bench_idle::Variant& variant : bench_idle::variants) {
        if (game.failure())
            return;
        const IdleGame::Cost cost = game.Measure(variant.focused, variant.controller);
        if (cost.share < 0.0)
            continue;
        const std::string counter = name + variant.suffix;
        state.counters[counter] = cost.share;
        const std::string rates = counter.substr(0, counter.size() - 1);
        state.counters[rates + "frames/s"] = cost.framesPerSecond;
        state.counters[rates + "presents/s"] = cost.presentsPerSecond;
    }
}

void BM_IdleScreens(benchmark::State& state)
{
    for (auto _ : state) {
        IdleGame game;
        using namespace Tolvik;
        // The welcome the menu opens on its first showing, its name field waiting with the cursor.
        if (game.Reach([&game] { return game.Standing(screen_welcome); }, "no welcome came"))
            measure(game, state, "welcome");
        if (JX::Layout* welcome = game.Layout(screen_welcome))
            welcome->SetVariableInt("back_click", 1);
        if (game.Reach([&game] { return game.Standing(screen_main_menu); }, "the welcome did not close")) {
            measure(game, state, "main menu");
            state.counters["latency ms"] = game.Latency();
        }
        if (JX::Layout* menu = game.Layout(screen_main_menu))
            menu->SetVariableInt("selected", open_mode + 1);
        if (game.Reach([&game] { return game.Standing(screen_game_info); }, "the mode's information did not open"))
            measure(game, state, "mode information");
        if (JX::Layout* info = game.Layout(screen_game_info))
            info->SetVariableInt("play_click", 1);
        JX::GameManager& manager = game.manager();
        const auto tableWaits = [&manager] {
            JX::GameState* top = manager.GetStates().Current();
            if (!top || top->Id() != screen_poker || manager.GetStates().IsSwitching())
                return false;
            const PokerRules& rules = static_cast<Poker*>(top)->rules();
            return rules.phase() == PokerRules::phase_waiting && rules.idle();
        };
        if (game.Reach(tableWaits, "the table never waited for the deal"))
            measure(game, state, "table waiting for a deal");
        game.Press(SDLK_ESCAPE);
        if (game.Reach([&game] { return game.Standing(screen_options); }, "the options did not open over the table"))
            measure(game, state, "options over the table");
        game.Press(SDLK_ESCAPE);
        if (game.Reach(tableWaits, "the options did not close"))
            manager.SwitchTo(screen_bigger_smaller);
        if (game.Reach([&game] { return game.Standing(screen_bigger_smaller); }, "the side game did not open"))
            measure(game, state, "side game waiting");
        if (game.Standing(screen_bigger_smaller))
            manager.SwitchTo(screen_poker);
        // The win of the hand on the table (its first hand: no hand dealt yet, so no name is
        // shown; the screen's lamps, buttons and glows are those of any win).
        if (game.Reach(tableWaits, "the table did not come back"))
            manager.GetStates().Current()->Children().SwitchTo(screen_poker_won);
        if (game.Reach([&game] { return game.Standing(screen_poker_won); }, "the win did not open"))
            measure(game, state, "win screen waiting");
        // The screens measured before a failure keep their figures.
        if (game.failure())
            state.SetLabel(game.failure());
    }
}
BENCHMARK(BM_IdleScreens)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
