// The game's frame and start-up on the real driver: one Update plus Draw of the splash screen
// (without the pacing sleep or waiting for the display), and the time from creating the window to its first
// drawn frame. Both need a display (xvfb-run -a) and the resource folder beside the program.
#include "BenchGame.h"
#include "BenchWindow.h"
#include "FrameCosts.h"
#include "Overdraw.h"

#include "app/GameManager.h"
#include "app/GameState_Layouts.h"
#include "app/MainWindow.h"
#include "appcore/Settings.h"
#include "core/FileIO.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/UnreadableFiles.h"
#include "data/Resources.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/menus/Quorvane.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bench_game::readResourceList;
using bench_game::threadMilliseconds;
using bench_game::unpaced;

constexpr int splashId = 1;

void registerSplash(JX::GameManager& manager)
{
    JX::GameState_Layouts::Files files;
    files.main = "layout_quorvane.xml";
    manager.RegisterState(new JX::GameState_Layouts(splashId, files));
}

// The player's files go to a temporary folder for the length of a benchmark.
class TemporaryPlayerData {
public:
    TemporaryPlayerData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvik-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder_ = pattern + "/";
        JX::PathBuilder& paths = JX::PathBuilder::instance();
        saved_ = paths.directory(JX::PathBuilder::Slot_PlayerData).c_str();
        paths.setDirectory(JX::PathBuilder::Slot_PlayerData, folder_.c_str());
    }
    ~TemporaryPlayerData()
    {
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_PlayerData, saved_.c_str());
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }
    TemporaryPlayerData(const TemporaryPlayerData&) = delete;
    TemporaryPlayerData& operator=(const TemporaryPlayerData&) = delete;

private:
    std::string folder_;
    std::string saved_;
};

bool prepare(benchmark::State& state)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    JX::Settings::instance().registerKey("fullscreen", "0");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return false;
    }
    return true;
}

// The splash as the program shows it: it takes the main menu's pictures and fonts while it stays.
void registerProgramsSplash(JX::GameManager& manager)
{
    manager.RegisterState(new Tolvik::Quorvane(Tolvik::screen_main_menu, Tolvik::MainMenu::layout_file));
    manager.RegisterState(new Tolvik::MainMenu);
}

// Plays the splash on a 960 x 640 window, moving on by fixed steps: play(manager) with its first
// frame still to come, then the registry is emptied; false, with the benchmark skipped, when
// there is no window or resource list.
template <typename Play>
bool withSplash(benchmark::State& state, Play play, void (*registerState)(JX::GameManager&) = registerSplash)
{
    JX::HiddenWindow window;
    if (!openBenchWindow(window, state, 960, 640))
        return false;
    {
        JX::GameManager manager(unpaced);
        manager.SetScreen(960, 640, 1.5f, 1.0f, 1.0f);
        if (!readResourceList(960, 540)) {
            state.SkipWithError("no res.xml in the resource folder beside the program");
            return false;
        }
        registerState(manager);
        // Presenting does not wait for the display either.
        JX::RAL::setSwapInterval(false);
        manager.SetFixedFrameStep(bench_game::frameStep);
        play(manager);
    }
    JX::Resources::instance().clear();
    return true;
}

void BM_SplashFrame(benchmark::State& state)
{
    if (!prepare(state))
        return;
    TemporaryPlayerData playerData;
    withSplash(state, [&state](JX::GameManager& manager) {
        // Past the fade-in, so that every item is drawn.
        bench_game::playUntil(manager, [&manager] { return manager.GetTotalTime() >= 3.0f; });
        timeFrames(state, 960, 640, manager, [&manager] {
            manager.Update();
            manager.Draw();
        });
    });
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMillisecond);

// The frames after the first while the splash's pictures and fonts load beside them, and then
// the main menu's: the longest one's game-thread time, over the splash's display up to its leave
// transition (every frame 1/60 s).
void BM_SplashWhileLoading(benchmark::State& state)
{
    if (!prepare(state))
        return;
    TemporaryPlayerData playerData;
    double longest = 0.0;
    const auto play = [&longest](JX::GameManager& manager) {
        manager.Update();
        manager.Draw();
        while (!manager.GetStates().IsSwitching() && manager.GetTotalTime() < 10.0f) {
            const double start = threadMilliseconds();
            manager.Update();
            manager.Draw();
            longest = std::max(longest, threadMilliseconds() - start);
        }
        finishDrawing();
    };
    for (auto _ : state)
        if (!withSplash(state, play, registerProgramsSplash))
            return;
    state.counters["longest ms CPU"] = longest;
}
BENCHMARK(BM_SplashWhileLoading)->Unit(benchmark::kMillisecond)->Iterations(3);

// A settings.dat of about that many megabytes of keys nothing registers (0: no file).
void writeLargeSettings(int64_t megabytes)
{
    if (megabytes <= 0)
        return;
    // A file this large is refused whole and set aside at each start: the copy kept goes.
    JX::UnreadableFiles::instance().clear();
    std::error_code ignored;
    std::filesystem::remove(std::string(JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_PlayerData).c_str())
            + JX::Settings::fileName + JX::UnreadableFiles::suffix,
        ignored);
    std::string text = "<settings><fullscreen value=\"0\"/>";
    for (int i = 0; text.size() < static_cast<size_t>(megabytes) * 1024 * 1024; ++i)
        text += "<k" + std::to_string(i) + " value=\"1234567890123456789012345\"/>";
    text += "</settings>";
    const JX::TString& folder = JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_PlayerData);
    JX::writeFileAtomic((std::string(folder.c_str()) + JX::Settings::fileName).c_str(), text.data(), text.size());
}

// Argument: the megabytes of settings.dat the player left (a damaged or swollen file must not
// hold up the window).
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    if (!prepare(state))
        return;
    TemporaryPlayerData playerData;
    writeLargeSettings(state.range(0));
    for (auto _ : state) {
        auto manager = std::make_unique<JX::GameManager>();
        auto window = std::make_unique<JX::MainWindow>(*manager);
        registerSplash(*manager);
        // Before the window, whose opening hands the splash's picture to the loader.
        readResourceList(960, 540);
        if (!window->Open()) {
            state.SkipWithError("no window with OpenGL could be opened");
            return;
        }
        for (int turn = 0; manager->GetFramesDrawn() == 0 && turn < bench_game::frameLimit && window->RunOnce(); ++turn) { }
        finishDrawing();
        if (manager->GetFramesDrawn() == 0) {
            state.SkipWithError("the window drew no frame");
            return;
        }
        state.PauseTiming();
        window.reset();
        manager.reset();
        JX::Resources::instance().clear();
        writeLargeSettings(state.range(0));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Arg(0)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
