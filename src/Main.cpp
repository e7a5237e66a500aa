// The game program: one window that runs the casino screen by screen until the player
// closes it; the player's files are saved on the way out. With --script a script plays
// instead of a person (docs/scripting.md).
#include "app/GameManager.h"
#include "app/MainWindow.h"
#include "app/ScriptRunner.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/Closure.h"
#include "core/DecimalText.h"
#include "core/Random.h"
#include "data/PathBuilder.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameModes.h"
#include "game/rules/GamePlayStorage.h"
#include "game/rules/GameRecords.h"
#include "game/rules/GameplayController.h"
#include "game/rules/ScoreTables.h"
#include "game/screens/achievements/Achievements.h"
#include "game/screens/base/GameDescription.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/base/OverlayHints.h"
#include "game/screens/base/StateWithStatusBar.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/menus/Quit.h"
#include "game/screens/menus/Quorvane.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/risk/RiskGame.h"
#include "game/screens/sidegames/Roulette.h"
#include "game/screens/sidegames/StreetShuffle.h"
// Side games: higher or lower, blackjack.
#include "game/screens/sidegames/BiggerSmaller.h"
#include "game/screens/sidegames/BlackJack.h"
#include "layout/Tutorials.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace {

// The exit code of a command line the program does not understand.
constexpr int usageExitCode = 2;

constexpr const char* usageText
    = "usage: tolvik [--script FILE [--fixed-step [--show-every N]] [--no-hints] [--no-popups]]\n"
      "              [--seed N] [--mode M]\n"
      "       tolvik --help | --version\n"
      "\n"
      "Without options the game starts in its window for a person to play.\n"
      "\n"
      "  --script FILE  play the game from the script FILE instead of a person, then quit\n"
      "                 (exit 0; 3 when a line of the script failed; see tolvik(6))\n"
      "  --fixed-step   with --script: every frame is exactly 1/60 s of game time and the\n"
      "                 game runs as fast as it can\n"
      "  --show-every N with --fixed-step: fill and show only every Nth frame (1 to 60,\n"
      "                 default 1); the game plays the same and a shot draws its own frame\n"
      "  --no-hints     with --script: show no tutorial hints (for scripts about other things)\n"
      "  --no-popups    with --script: earned achievements do not pop up (they are still earned)\n"
      "  --seed N       seed the random generator with N (0 to 4294967295) instead of the clock\n"
      "  --mode M       skip the main menu: the splash leads straight to the poker table in game\n"
      "                 mode M (0 open casino, 1 10 minutes, 2 30 minutes, 3 weekly)\n"
      "  --help         print this text\n"
      "  --version      print the version\n"
      "\n"
      "Environment:\n"
      "  TOLVIK_RES     the folder to read the game's resources from instead of the one below\n"
      "  XDG_DATA_HOME  the folder the player's files go under (default ~/.local/share)\n"
      "\n"
      "Exit codes: 0 the game ended; 1 the window could not open, another copy is running,\n"
      "the player's files could not be written or the resources are missing; 2 a wrong\n"
      "command line; 3 a line of the script failed.\n"
      "\n";

// The help text, then where this copy reads its resources and keeps the player's files.
void printHelp()
{
    std::fputs(usageText, stdout);
    std::printf("Resources (read only): %s\n", JX::PathBuilder::resourceFolder().c_str());
    std::printf("Player's files:        %s\n", JX::PathBuilder::playerDataFolder().c_str());
}

// The game cannot show anything without its resource list: say where it looked and how to
// point it elsewhere instead of opening an empty window.
bool resourcesPresent()
{
    JX::PathBuilder& paths = JX::PathBuilder::instance();
    if (JX::PathBuilder::isReadable(paths.resolve("res.xml", JX::PathBuilder::Slot_Resources).c_str()))
        return true;
    std::fprintf(stderr,
        "tolvik: the game's resources are missing: no res.xml in %s (TOLVIK_RES names their folder)\n",
        paths.directory(JX::PathBuilder::Slot_Resources).c_str());
    return false;
}

struct Options {
    const char* script = nullptr;
    // The mode of --mode; no mode: the splash leads to the main menu.
    int32_t mode = Tolvik::no_mode;
    bool fixedStep = false;
    // With --fixed-step: only every showEvery-th frame fills its pixels.
    int showEvery = 1;
    bool noHints = false;
    bool noPopups = false;
    bool seeded = false;
    uint32_t seed = 0;
};

bool parseSeed(const char* text, uint32_t& seed)
{
    uint64_t value = 0;
    if (!text || !JX::parseDecimal(text, UINT32_MAX, value))
        return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

bool parseShowEvery(const char* text, int& showEvery)
{
    uint64_t value = 0;
    if (!text || !JX::parseDecimal(text, 60, value) || value < 1)
        return false;
    showEvery = static_cast<int>(value);
    return true;
}

int usageError(const char* message, const char* argument)
{
    std::fprintf(stderr, "tolvik: %s%s\n", message, argument ? argument : "");
    std::fputs("Try tolvik --help.\n", stderr);
    return usageExitCode;
}

// -1 when the game should start, else the exit code (after --help, --version or a mistake).
int parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(option, "--help") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(option, "--version") == 0) {
            std::printf("tolvik %s\n", TOLVIK_VERSION);
            return 0;
        }
        if (std::strcmp(option, "--fixed-step") == 0) {
            options.fixedStep = true;
        } else if (std::strcmp(option, "--show-every") == 0) {
            if (!parseShowEvery(value, options.showEvery))
                return usageError("--show-every needs a whole number from 1 to 60, not ", value ? value : "nothing");
            ++i;
        } else if (std::strcmp(option, "--no-hints") == 0) {
            options.noHints = true;
        } else if (std::strcmp(option, "--no-popups") == 0) {
            options.noPopups = true;
        } else if (std::strcmp(option, "--script") == 0) {
            if (!value)
                return usageError("--script needs a file", nullptr);
            options.script = value;
            ++i;
        } else if (std::strcmp(option, "--mode") == 0) {
            if (!value || std::strlen(value) != 1 || value[0] < '0' || value[0] > '3')
                return usageError("--mode needs 0, 1, 2 or 3, not ", value ? value : "nothing");
            options.mode = value[0] - '0';
            ++i;
        } else if (std::strcmp(option, "--seed") == 0) {
            if (!parseSeed(value, options.seed))
                return usageError("--seed needs a whole number from 0 to 4294967295, not ", value ? value : "nothing");
            options.seeded = true;
            ++i;
        } else {
            return usageError("unknown option ", option);
        }
    }
    if (options.fixedStep && !options.script)
        return usageError("--fixed-step only goes with --script", nullptr);
    if (options.showEvery != 1 && !options.fixedStep)
        return usageError("--show-every only goes with --fixed-step", nullptr);
    if (options.noHints && !options.script)
        return usageError("--no-hints only goes with --script", nullptr);
    if (options.noPopups && !options.script)
        return usageError("--no-popups only goes with --script", nullptr);
    return -1;
}

// The game's screens; the first one registered is the first one shown: the splash, which leads
// to the main menu, or with a mode from the command line straight to the poker table.
void registerScreens(JX::GameManager& manager, int32_t mode)
{
    const bool to_table = mode != Tolvik::no_mode;
    Tolvik::GameplayController::live().set_current_mode(mode);
    manager.RegisterState(new (std::nothrow) Tolvik::Quorvane(to_table ? Tolvik::screen_poker : Tolvik::screen_main_menu,
        to_table ? Tolvik::Poker::layout_file : Tolvik::MainMenu::layout_file));
    // The main menu; its mode information, options and welcome are its sub-screens.
    manager.RegisterState(new (std::nothrow) Tolvik::MainMenu);
    manager.RegisterState(new (std::nothrow) Tolvik::Poker);
    // The risk ladders a poker win is gambled on.
    manager.RegisterState(new (std::nothrow) Tolvik::RiskGame_AllOrNothing);
    manager.RegisterState(new (std::nothrow) Tolvik::RiskGame_TimeToGamble);
    // The side games the second ladder leads to.
    manager.RegisterState(new (std::nothrow) Tolvik::BiggerSmaller);
    manager.RegisterState(new (std::nothrow) Tolvik::BlackJack);
    manager.RegisterState(new (std::nothrow) Tolvik::StreetShuffle);
    manager.RegisterState(new (std::nothrow) Tolvik::Roulette);
    manager.RegisterState(new (std::nothrow) Tolvik::GameOver);
    manager.RegisterState(new (std::nothrow) Tolvik::GameFinished);
    // The achievements list; building it registers the achievements and their pop-up.
    manager.RegisterState(new (std::nothrow) Tolvik::Achievements);
    manager.RegisterState(new (std::nothrow) Tolvik::Quit);
}

// The live records; a settled hand or gamble has the game saved at once.
class SavingRecords final : public Tolvik::GameRecords {
public:
    explicit SavingRecords(JX::GameManager& manager)
        : GameRecords(manager.GetLeaderboards(), Tolvik::AllStatistics::instance(), JX::LocaleManager::instance())
        , manager_(manager)
    {
    }
    void settled() override { manager_.SaveGameplay(); }

private:
    JX::GameManager& manager_;
};

// The live game's records (score tables, achievements, cash histories, texts) and its saved
// games: read when the game starts (once this copy holds the player's folder), written
// whenever a hand settles and when the game quits.
class SavedGame {
public:
    explicit SavedGame(JX::GameManager& manager)
        : manager_(manager)
        , records_(manager)
        , storage_(Tolvik::GameplayController::live())
    {
        Tolvik::GameplayController::live().set_services(&records_);
        // The modes' score tables, before the first frame reads leaderboards.dat into them.
        Tolvik::add_score_tables(manager.GetLeaderboards());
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
    // The files are written beside the frames: their outcome reaches the manager when the
    // writes have finished (GameManager::TakeSaveOutcome); what fails here is reported now.
    void save()
    {
        // Saving the game's end from within a save: the save under way writes it.
        if (saving_)
            return;
        saving_ = true;
        if (!storage_.save_gameplay())
            manager_.ReportSaveFailure(errno);
        saving_ = false;
    }

    JX::GameManager& manager_;
    SavingRecords records_;
    Tolvik::GamePlayStorage storage_;
    bool saving_ = false;
};

int play(JX::GameManager& manager, const Options& options, const JX::Script& script)
{
    // Declared before the window, so that the window's last save still finds it.
    std::optional<SavedGame> saved;
    JX::MainWindow window(manager);
    registerScreens(manager, options.mode);
    if (!window.Open()) {
        std::fprintf(stderr, "tolvik: cannot open the game window: %s\n", SDL_GetError());
        return 1;
    }
    // Only the copy that holds the player's folder reads its files (and sets damaged ones aside).
    saved.emplace(manager);
    if (!options.script) {
        window.Run();
        // The player was told on stderr; the exit code says it too.
        return manager.SavesFailing() ? 1 : 0;
    }
    window.SetScripted(true);
    if (options.noHints)
        JX::Tutorials::instance().SetEnabled(false);
    if (options.noPopups)
        Tolvik::StateWithStatusBar::set_achievement_popups(false);
    JX::ScriptRunner::SetGameLineWriter(Tolvik::describe_game);
    if (options.fixedStep) {
        manager.SetFixedFrameStep(1.0f / 60.0f, options.showEvery);
        Tolvik::Poker::set_coach_waits_for_tables(true);
    }
    return JX::ScriptRunner(script, window, manager).Run();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const int done = parseOptions(argc, argv, options);
    if (done >= 0)
        return done;
    // A script that cannot run stops before the game starts, so no file of the player's is touched.
    JX::Script script;
    if (options.script && !JX::ScriptRunner::Load(options.script, script))
        return JX::ScriptRunner::failureExitCode;
    if (!resourcesPresent())
        return 1;
    if (options.seeded)
        JX::replaceClockSeed(options.seed);
    JX::MainWindow::InstallSignalHandlers();
    // The game starts in a window; registered before the core's own keys so that this default wins.
    JX::Settings::instance().registerKey("fullscreen", "0");
    JX::GameManager* manager = JX::GameManager::Instance();
    if (!manager)
        return 1;
    // The rules ask the running screens whether a hint or a sub-screen holds the game.
    Tolvik::LiveScreens screens(*manager, JX::Tutorials::instance());
    Tolvik::GameplayController::live().set_screens(&screens);
    // The screens' hints show in the game's tutorial overlay.
    Tolvik::OverlayHints hints(*manager, JX::Tutorials::instance());
    Tolvik::TutorialHints::install(&hints);
    const int result = play(*manager, options, script);
    Tolvik::TutorialHints::install(nullptr);
    Tolvik::GameplayController::live().set_screens(nullptr);
    JX::GameManager::DestroyInstance();
    return result;
}
