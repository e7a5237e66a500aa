// Runs the game program with a play script (`tolvik --script FILE --fixed-step --seed N`) on
// the private X server, with a player-data folder and a sound file of the test's own, and
// collects its exit code, stdout and stderr. Screenshots go to the output folder for a person
// to look at. Test thread only.
#pragma once

#include "render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Under the address sanitizer, which must come first among the loaded libraries, nothing may
// be preloaded (the failing-writer shim).
#if defined(__SANITIZE_ADDRESS__)
#define TOLVIK_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVIK_TEST_UNDER_ASAN 1
#endif
#endif

namespace script_test {

struct ScriptRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
// TOLVIK_TEST_OUTPUT/script/<name>, the folder made if needed.
std::string shotPath(const std::string& name);
// The script line that writes a screenshot to shotPath(name + ".png").
std::string shotLine(const std::string& name);
// The largest magnitude of the 16-bit samples that the wave device wrote after its "data" tag
// (it writes the header's sizes only when it closes); -1 when there is no "data" tag.
int wavePeak(const std::string& wave);
// Decodes a PNG with the engine's decoder; false when it cannot.
bool readPicture(const std::string& path, JX::Image& picture);
// The pixel at (x, y) as 0xRRGGBB.
uint32_t pixel(const JX::Image& picture, int x, int y);

// Runs PROGRAM (a path, or a name looked up in PATH) with these arguments and this process's
// environment, from the working directory given (empty: this one), and waits for it. Its
// stdout and stderr pass through files in the scratch folder.
ScriptRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& scratch, const std::filesystem::path& workingDirectory = {});

// One `game` line, taken apart.
struct GameLine {
    int mode = -1;
    long long cash = 0;
    long long bet = 0;
    long long win = 0;
    long long mult1 = 0;
    long long mult2 = 0;
    int level = 0;
    double frust = 0.0;
    // Only on the poker table.
    bool table = false;
    int draws = -1;
    int phase = -1;
    std::vector<std::string> cards;
    int rank = -1;
    int winning = -1;
    std::string marks;
};

// The `game` lines of a script's output, in order; other lines are skipped.
std::vector<GameLine> gameLines(const std::string& out);
// The pay multiplier of a hand rank (the pay table).
long long payMultiplier(int rank);

class ScriptTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the script and plays it: --script FILE --fixed-step --seed 7 --no-hints and the
    // arguments, with --mode 0 unless they give a mode, so that the splash leads straight to
    // the poker table. Tutorial hints would hold the screens' input, so scripts about other
    // things play without them.
    ScriptRun Play(const std::string& script, const std::vector<std::string>& arguments = {});
    // The same with the tutorial hints shown.
    ScriptRun PlayWithHints(const std::string& script, const std::vector<std::string>& arguments = {});
    // As Play without a mode: the splash leads to the main menu, as when a person starts the game.
    ScriptRun PlayFromMenu(const std::string& script, const std::vector<std::string>& arguments = {});
    // Plays the program with exactly these arguments.
    ScriptRun Run(const std::vector<std::string>& arguments);
    // Writes the script and plays it with that program from that working directory:
    // --script FILE --fixed-step --seed 7 --no-hints and the arguments.
    ScriptRun PlayWith(const std::string& program, const std::filesystem::path& workingDirectory,
        const std::string& script, const std::vector<std::string>& arguments = {});

    // The player's data folder the game writes (created on demand by the game).
    std::filesystem::path DataFolder() const;
    std::filesystem::path SettingsFile() const { return DataFolder() / "settings.dat"; }
    // Puts a settings file in place before the game starts, with a window of that size
    // (0 x 0: no saved window), the music volume and the automatic hold given.
    void WriteSettings(int width, int height, const char* music, bool autohold = false);
    // Puts a sealed gameplay.dat in place whose game of the mode is running with that
    // cash, clock (seconds left in a timed mode) and frustometer; the other modes start fresh.
    // The player's level is the one the cash has reached unless one is given; the running game
    // has played that many hands.
    void WriteGameplay(
        int mode, long long cash, float gameTime, float frustometer = 0.1f, int level = -1, unsigned hands = 0);

    // Writes the script and answers the program's arguments for playing it; with toTheTable and
    // no mode among the arguments, --mode 0 is added, so that the splash leads to the table.
    std::vector<std::string> ScriptArguments(const std::string& script, bool noHints,
        const std::vector<std::string>& arguments, bool toTheTable = true) const;

    std::filesystem::path folder_;
    std::filesystem::path dataHome_;
    std::filesystem::path soundFile_;
};

} // namespace script_test
