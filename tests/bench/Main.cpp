// The benchmark program: the library's console output, then one table that puts each of the
// game's figures beside the floor's (a bare SDL2 + OpenGL window measured in the same run,
// FloorBench.cpp) with their ratio, and the date and load average of the run. With
// "--peak-memory-of NAME" it runs only that case, for PeakMemory.h; with "--full-redraw" the
// game draws every frame in full, as it did before the retained frame.
#include "Overdraw.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// A figure of the table: the game's benchmark and the floor's (null: none), both by name and
// arguments, and the counter it reads (null: the real time per iteration, in milliseconds;
// cpuTime: the benchmark thread's processor time per iteration, in milliseconds).
struct Figure {
    // The row's text, padded to 56 characters in the table's first column.
    const char* label;
    // Looked up exactly as ReportRuns keys the runs: the function name, then "/" and the arguments
    // when there are any, as in "BM_PokerTableSpinningFrame/960/640".
    const char* game;
    // With null, the floor and ratio columns of the row show "-".
    const char* floor;
    // Compared by pointer against cpuTime in value(), so a row wanting processor time must use
    // that constant and not a fresh "cpu" literal, which would be searched among the counters
    // instead.
    const char* counter;
};

// Only this pointer's identity matters; its text is never compared.
constexpr const char* cpuTime = "cpu";
constexpr const char* floorFirstFrame = "BM_FloorFirstFrame";
// The arguments written into these names must match the ones the floor benchmarks are registered
// with, or value() finds no run and the row shows "-".
constexpr const char* floorLayers = "BM_FloorThreeLayersFrame/960/640";
constexpr const char* floorLayersFullHd = "BM_FloorThreeLayersFrame/1920/1080";
constexpr const char* floorIdle = "BM_FloorIdle";

// Rows print in this order, each only when its game figure was measured in this run. The idle
// counters are a screen's name plus a variant's suffix, so "main menu" and ", unfocused %" give
// "main menu, unfocused %".
const Figure figures[] = {
    {"first frame (ms)", "BM_StartUpToFirstFrame/0", floorFirstFrame, nullptr},
    {"first frame, game thread (ms CPU)", "BM_StartUpToFirstFrame/0", floorFirstFrame, cpuTime},
    {"main menu taking input (ms)", "BM_StartUpToTheMainMenu", floorFirstFrame, nullptr},
    {"main menu taking input, game thread (ms CPU)", "BM_StartUpToTheMainMenu", floorFirstFrame, cpuTime},
    {"longest splash frame while loading (ms CPU)", "BM_SplashWhileLoading", nullptr, "longest ms CPU"},
    {"table, reels spinning, 960x640 (ms a frame)", "BM_PokerTableSpinningFrame/960/640", floorLayers, nullptr},
    {"table, reels spinning, 1920x1080 (ms a frame)", "BM_PokerTableSpinningFrame/1920/1080", floorLayersFullHd,
        nullptr},
    {"peak memory at the table (MB)", "BM_PokerTablePeakMemory", "BM_FloorPeakMemory", "peak MB"},
    {"main menu -> information -> table (ms)", "BM_MainMenuToPokerTable", nullptr, nullptr},
    {"main menu -> information -> table, game thread (ms CPU)", "BM_MainMenuToPokerTable", nullptr, cpuTime},
    {"main menu -> table, beyond the transitions (ms CPU)", "BM_MainMenuToPokerTable", nullptr,
        "beyond transitions ms CPU"},
    {"main menu -> table, longest frame (ms CPU)", "BM_MainMenuToPokerTable", nullptr, "longest frame ms CPU"},
    {"splash -> table (ms)", "BM_SplashToPokerTable", nullptr, nullptr},
    {"splash -> table, game thread (ms CPU)", "BM_SplashToPokerTable", nullptr, cpuTime},
    {"overdraw: splash", "BM_SplashFrame", floorLayers, "overdraw"},
    {"overdraw: main menu", "BM_MainMenuFrame", floorLayers, "overdraw"},
    {"overdraw: mode information", "BM_ModeInformationFrame", floorLayers, "overdraw"},
    {"overdraw: poker table, reels spinning", "BM_PokerTableSpinningFrame/960/640", floorLayers, "overdraw"},
    {"overdraw: card roulette, wheel spinning", "BM_RouletteSpinningFrame/960/640", floorLayers, "overdraw"},
    {"overdraw: find the queen, cards swapping", "BM_StreetShuffleSwappingFrame/960/640", floorLayers, "overdraw"},
    {"filled a frame: splash", "BM_SplashFrame", floorLayers, "filled"},
    {"filled a frame: main menu", "BM_MainMenuFrame", floorLayers, "filled"},
    {"filled a frame: mode information", "BM_ModeInformationFrame", floorLayers, "filled"},
    {"filled a frame: poker table, reels spinning", "BM_PokerTableSpinningFrame/960/640", floorLayers, "filled"},
    {"filled a frame: card roulette, wheel spinning", "BM_RouletteSpinningFrame/960/640", floorLayers, "filled"},
    {"filled a frame: find the queen, cards swapping", "BM_StreetShuffleSwappingFrame/960/640", floorLayers,
        "filled"},
    {"idle: main menu (% core)", "BM_IdleScreens", floorIdle, "main menu %"},
    {"idle: main menu, unfocused (% core)", "BM_IdleScreens", floorIdle, "main menu, unfocused %"},
    {"idle: main menu, controller (% core)", "BM_IdleScreens", floorIdle, "main menu, controller %"},
    {"idle: mode information (% core)", "BM_IdleScreens", floorIdle, "mode information %"},
    {"idle: mode information, unfocused (% core)", "BM_IdleScreens", floorIdle, "mode information, unfocused %"},
    {"idle: mode information, controller (% core)", "BM_IdleScreens", floorIdle, "mode information, controller %"},
    {"idle: table waiting for a deal (% core)", "BM_IdleScreens", floorIdle, "table waiting for a deal %"},
    {"idle: table waiting for a deal, unfocused (% core)", "BM_IdleScreens", floorIdle, "table waiting for a deal, unfocused %"},
    {"idle: table waiting for a deal, controller (% core)", "BM_IdleScreens", floorIdle, "table waiting for a deal, controller %"},
    {"idle: welcome (% core)", "BM_IdleScreens", floorIdle, "welcome %"},
    {"idle: welcome, unfocused (% core)", "BM_IdleScreens", floorIdle, "welcome, unfocused %"},
    {"idle: welcome, controller (% core)", "BM_IdleScreens", floorIdle, "welcome, controller %"},
    {"idle: options over the table (% core)", "BM_IdleScreens", floorIdle, "options over the table %"},
    {"idle: options over the table, unfocused (% core)", "BM_IdleScreens", floorIdle, "options over the table, unfocused %"},
    {"idle: options over the table, controller (% core)", "BM_IdleScreens", floorIdle, "options over the table, controller %"},
    {"idle: side game waiting (% core)", "BM_IdleScreens", floorIdle, "side game waiting %"},
    {"idle: side game waiting, unfocused (% core)", "BM_IdleScreens", floorIdle, "side game waiting, unfocused %"},
    {"idle: side game waiting, controller (% core)", "BM_IdleScreens", floorIdle, "side game waiting, controller %"},
    {"idle: win screen waiting (% core)", "BM_IdleScreens", floorIdle, "win screen waiting %"},
    {"idle: win screen waiting, unfocused (% core)", "BM_IdleScreens", floorIdle, "win screen waiting, unfocused %"},
    {"idle: win screen waiting, controller (% core)", "BM_IdleScreens", floorIdle, "win screen waiting, controller %"},
    {"idle: main menu, key to its frame (ms)", "BM_IdleScreens", floorIdle, "latency ms"},
};

// The console output, keeping each run's real time and counters by name and arguments.
class FigureReporter final : public benchmark::ConsoleReporter {
public:
    // Records the runs first and then hands them on, so the library's console output is unchanged.
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // Skipped or failed benchmarks and aggregate rows such as means are left out; with
            // repetitions, each later run overwrites the earlier one under the same name.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.function_name;
            // Benchmarks without arguments keep the bare function name, as "BM_FloorIdle".
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Measured& measured = measured_[name];
            // The multiplier is the unit's count per second, so nanoseconds give 1000 / 1e9 = 1e-6
            // and 2,500,000 ns become 2.5 ms; milliseconds give a factor of 1.
            const double toMilliseconds = 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Adjusted times are per iteration, in the run's own unit.
            measured.milliseconds = run.GetAdjustedRealTime() * toMilliseconds;
            measured.cpuMilliseconds = run.GetAdjustedCPUTime() * toMilliseconds;
            for (const auto& [counter, value] : run.counters)
                measured.counters[counter] = value.value;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // The table of the figures measured in this run (none: nothing printed).
    void PrintFigures() const
    {
        // Gathered first so that a run measuring none of the figures prints no heading at all.
        std::vector<const Figure*> shown;
        for (const Figure& figure : figures)
            if (value(figure.game, figure.counter) >= 0.0)
                shown.push_back(&figure);
        if (shown.empty())
            return;
        printHeading();
        for (const Figure* figure : shown) {
            const double game = value(figure->game, figure->counter);
            // A figure without a floor gets -1 here, which the test below turns into dashes.
            const double floor = figure->floor ? value(figure->floor, figure->counter) : -1.0;
            std::printf("| %-56s | %9.2f |", figure->label, game);
            // Only a positive floor gives a ratio, which also keeps a zero floor out of the
            // division.
            if (floor > 0.0)
                std::printf(" %9.2f | %6.2f x |\n", floor, game / floor);
            else
                std::printf(" %9s | %8s |\n", "-", "-");
        }
    }

private:
    struct Measured {
        // Real time per iteration in milliseconds.
        double milliseconds = 0.0;
        // The benchmark thread's processor time per iteration in milliseconds.
        double cpuMilliseconds = 0.0;
        // Every counter of the run by its name, as reported.
        std::map<std::string, double> counters;
    };

    static void printHeading()
    {
        double load[3] = {0.0, 0.0, 0.0};
        // getloadavg returns how many averages it filled, or -1 on failure, so the averages print
        // only when all three came back.
        const int loads = getloadavg(load, 3);
        // Stays empty when gmtime_r fails, leaving the heading without a date.
        char date[32] = "";
        const std::time_t now = std::time(nullptr);
        std::tm utc {};
        if (gmtime_r(&now, &utc))
            std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", &utc);
        std::printf("\nThe game beside the floor (a bare SDL2 + OpenGL window), %s", date);
        if (loads == 3)
            std::printf(", load average %.2f %.2f %.2f", load[0], load[1], load[2]);
        std::printf(":\n\n| %-56s | %9s | %9s | %8s |\n", "figure", "game", "floor", "ratio");
        // Each dash run is a column's width plus its two padding spaces: 56 + 2, 9 + 2, 9 + 2 and
        // 8 + 2.
        std::printf("|%s|%s|%s|%s|\n", std::string(58, '-').c_str(), std::string(11, '-').c_str(),
            std::string(11, '-').c_str(), std::string(10, '-').c_str());
    }

    // The figure of a run, or -1 when it was not measured.
    double value(const char* name, const char* counter) const
    {
        // The name must match a stored run exactly, arguments included.
        const auto run = measured_.find(name);
        if (run == measured_.end())
            return -1.0;
        if (!counter)
            return run->second.milliseconds;
        // Identity test: only the cpuTime constant itself selects processor time.
        if (counter == cpuTime)
            return run->second.cpuMilliseconds;
        const auto found = run->second.counters.find(counter);
        // A run that lacks the counter counts as unmeasured.
        return found != run->second.counters.end() ? found->second : -1.0;
    }

    // Keyed by name and arguments, one entry per benchmark.
    std::map<std::string, Measured> measured_;
};

} // namespace

int main(int argc, char** argv)
{
    // A non-negative result is the exit status of the single requested case; a negative one
    // continues with the normal run.
    const int caseStatus = bench_memory::runRequestedCase(argc, argv);
    if (caseStatus >= 0)
        return caseStatus;
    // Moves every other argument forward in its order, leaving argv[0] in place; every copy of
    // "--full-redraw" is removed.
    const auto end = std::remove_if(argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "--full-redraw") == 0; });
    // True when the flag appeared at least once.
    fullRedraw = end != argv + argc;
    // Shrinking argc hides the removed flag from the library, which would otherwise report it as
    // unrecognized below.
    argc = static_cast<int>(end - argv);
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not take ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after every benchmark has run, so game and floor figures are both present whatever
    // order the benchmarks ran in.
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
