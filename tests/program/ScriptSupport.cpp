/*
 * Helpers that run the game program as a child process with a play script and a private scratch
 * folder, then read back what it left behind. SetUp makes a temporary folder and points the sound
 * library's config, the data home and leak detection at it through environment variables, which
 * the child inherits because runProgram passes this process's environ; TearDown deletes the
 * folder. WriteSettings and WriteGameplay must run before a Play call so the game finds those
 * files when it starts. Each Play variant writes the script, builds the arguments in
 * ScriptArguments and hands them to runProgram, which waits up to a deadline and collects the exit
 * code, stdout and stderr. The free functions take that output apart: game lines, PNG shots and
 * the wave file's samples.
 */
#include "ScriptSupport.h"

#include "core/TString.h"
#include "game/rules/GameplayRules.h"
#include "data/FileData.h"
#include "data/SealedText.h"
#include "render/ImageDecoder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Lets posix_spawnp hand the child this process's environment, including the variables SetUp sets.
extern char** environ;

namespace script_test {

namespace fs = std::filesystem;

namespace {

// Guards against a program that never ends; no result depends on how fast it is.
constexpr auto patience = std::chrono::seconds(580);

} // namespace

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, because the failed stream yields an empty iterator
    // range.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

int wavePeak(const std::string& wave)
{
    // Uses the first "data" tag, then skips the 4-byte tag and the 4-byte size to reach the
    // samples at data + 8.
    const size_t data = wave.find("data");
    if (data == std::string::npos)
        return -1;
    int peak = 0;
    // Samples are little-endian int16; a trailing odd byte is ignored. For example, bytes 0x00
    // 0x80 give -32768, so the peak can reach 32768.
    for (size_t at = data + 8; at + 1 < wave.size(); at += 2) {
        const auto sample = static_cast<int16_t>(
            static_cast<uint8_t>(wave[at]) | (static_cast<uint8_t>(wave[at + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

std::string shotPath(const std::string& name)
{
    // Every shot of every test lands in the same script subfolder, so equal names overwrite each
    // other.
    const fs::path folder = fs::path(TOLVIK_TEST_OUTPUT) / "script";
    fs::create_directories(folder);
    return (folder / name).string();
}

std::string shotLine(const std::string& name)
{
    return "shot " + shotPath(name + ".png") + "\n";
}

bool readPicture(const std::string& path, JX::Image& picture)
{
    const std::string bytes = readFile(path);
    // An empty read, such as a missing file, fails here without calling the decoder.
    return !bytes.empty()
        && JX::decodeImage(
            JX::FileType_Png, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture);
}

uint32_t pixel(const JX::Image& picture, int x, int y)
{
    const uint8_t* p = picture.pixel(x, y);
    // Packs the first three bytes of the pixel; R 0x12, G 0x34, B 0x56 give 0x123456.
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::vector<GameLine> gameLines(const std::string& out)
{
    std::vector<GameLine> lines;
    std::istringstream text(out);
    std::string line;
    while (std::getline(text, line)) {
        std::istringstream words(line);
        std::string key;
        // An empty line leaves the key empty, so it is skipped like any other non-game line.
        words >> key;
        if (key != "game")
            continue;
        GameLine game;
        // Reads key/value pairs; an unknown key records a failure and stops reading the line, but
        // the partly filled line is still pushed at 124.
        while (words >> key) {
            if (key == "mode") words >> game.mode;
            else if (key == "cash") words >> game.cash;
            else if (key == "bet") words >> game.bet;
            else if (key == "win") words >> game.win;
            else if (key == "mult1") words >> game.mult1;
            else if (key == "mult2") words >> game.mult2;
            else if (key == "level") words >> game.level;
            else if (key == "frust") words >> game.frust;
            else if (key == "draws") { words >> game.draws; game.table = true; }
            else if (key == "phase") words >> game.phase;
            else if (key == "rank") words >> game.rank;
            else if (key == "winning") words >> game.winning;
            else if (key == "marks") words >> game.marks;
            else if (key == "cards") {
                // Always five words; if fewer follow, the stream fails and the remaining cards
                // stay empty.
                game.cards.resize(5);
                for (std::string& card : game.cards)
                    words >> card;
            } else {
                ADD_FAILURE() << "unknown word " << key << " in " << line;
                break;
            }
        }
        lines.push_back(game);
    }
    return lines;
}

long long payMultiplier(int rank)
{
    // Indexed by rank: rank 9 pays 10, and rank 10 (the lucky hand) pays 2. Ranks outside 0..10
    // pay 0.
    static const long long table[] = {0, 1, 2, 2, 3, 4, 5, 6, 8, 10, 2};
    return rank >= 0 && rank <= 10 ? table[rank] : 0;
}

void ScriptTest::SetUp()
{
    // mkdtemp replaces the XXXXXX in the buffer in place; on failure the ASSERT ends SetUp before
    // any folder is recorded.
    std::string pattern = (fs::temp_directory_path() / "tolvik-script-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    dataHome_ = folder_ / "data";
    soundFile_ = folder_ / "sound.wav";
    fs::create_directories(dataHome_);
    // The sound goes to a file, so the game needs no sound card.
    const fs::path config = folder_ / "alsoft.conf";
    // Makes the wave driver write int16 samples to soundFile_, the format wavePeak reads.
    writeFile(config,
        "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " + soundFile_.string() + "\n");
    setenv("ALSOFT_CONF", config.c_str(), 1);
    // The player's real files are never touched.
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // The game finds its resources from its own place, as it does for a player.
    unsetenv("TOLVIK_RES");
    // Applies to the children, since they inherit this environment.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
}

void ScriptTest::TearDown()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder_, error);
}

fs::path ScriptTest::DataFolder() const
{
    return dataHome_ / "Quorvane" / "Tolvik" / "dat";
}

void ScriptTest::WriteSettings(int width, int height, const char* music, bool autohold)
{
    std::string text = "<settings><fullscreen value=\"0\"/><music value=\"" + std::string(music) + "\"/>"
        + "<autohold value=\"" + (autohold ? "1" : "0") + "\"/>";
    // With a width of 0 or less, no window rectangle is written at all.
    if (width > 0)
        text += "<window_left value=\"0\"/><window_top value=\"0\"/><window_right value=\"" + std::to_string(width)
            + "\"/><window_bottom value=\"" + std::to_string(height) + "\"/>";
    writeFile(SettingsFile(), text + "</settings>");
}

void ScriptTest::WriteGameplay(
    int mode, long long cash, float gameTime, float frustometer, int level, unsigned hands)
{
    // The player's level (one for all modes) is by default the one the running game's cash has
    // reached, so that no level-up waits when the game starts.
    uint32_t experience = level >= 0 ? static_cast<uint32_t>(level) : 0;
    // Only when no level is given, experience climbs one level at a time while the cash meets the
    // next threshold, and stops at max_level.
    while (level < 0 && experience < Tolvik::max_level && cash >= Tolvik::level_threshold(experience + 1))
        ++experience;
    std::string text = "<controllers>";
    // Writes controllers 0 to 3. The one equal to mode gets the given values; the others get cash
    // 100, frustometer 0.1 and game_finished 1. All four share one experience value.
    for (int m = 0; m < 4; ++m) {
        const bool running = m == mode;
        char block[640];
        std::snprintf(block, sizeof block,
            "<controller value=\"%d\"><cash value=\"%lld\"/><bet value=\"1\"/><multiplier value=\"1\"/>"
            "<multiplier2 value=\"1\"/><bet_factor value=\"0.000000\"/><frustometer value=\"%f\"/>"
            "<lost_cash_in_a_row value=\"0\"/><lost_games_in_a_row value=\"0\"/>"
            "<poker_hands_count value=\"%u\"/><game_time value=\"%f\"/><game_finished value=\"%d\"/>"
            "<experience value=\"%u\"/><total_play_time value=\"0.000000\"/>"
            "<start_date value=\"1700000000\"/><current_play_time value=\"0.000000\"/></controller>",
            m, running ? cash : 100, running ? static_cast<double>(frustometer) : 0.1, running ? hands : 0u,
            running ? static_cast<double>(gameTime) : 0.0, running ? 0 : 1, experience);
        text += block;
    }
    text += "</controllers>";
    // If sealing fails, the ASSERT returns before gameplay.dat is written. The copy takes length()
    // bytes, so a zero byte inside is kept.
    JX::TString sealed(text.c_str());
    ASSERT_TRUE(JX::seal(sealed, true));
    writeFile(DataFolder() / "gameplay.dat", std::string(sealed.c_str(), sealed.length()));
}

ScriptRun ScriptTest::Play(const std::string& script, const std::vector<std::string>& arguments)
{
    return Run(ScriptArguments(script, true, arguments));
}

ScriptRun ScriptTest::PlayWithHints(const std::string& script, const std::vector<std::string>& arguments)
{
    return Run(ScriptArguments(script, false, arguments));
}

ScriptRun ScriptTest::PlayFromMenu(const std::string& script, const std::vector<std::string>& arguments)
{
    return Run(ScriptArguments(script, true, arguments, false));
}

ScriptRun ScriptTest::PlayWith(const std::string& program, const fs::path& workingDirectory,
    const std::string& script, const std::vector<std::string>& arguments)
{
    return runProgram(program, ScriptArguments(script, true, arguments), folder_, workingDirectory);
}

std::vector<std::string> ScriptTest::ScriptArguments(const std::string& script, bool noHints,
    const std::vector<std::string>& arguments, bool toTheTable) const
{
    // Every call overwrites the same script file in folder_.
    const fs::path file = folder_ / "play.script";
    writeFile(file, script);
    // Nothing looks at the frames between shots, so only every fourth one fills its pixels.
    std::vector<std::string> all = {"--script", file.string(), "--fixed-step", "--show-every", "4", "--seed", "7"};
    if (noHints)
        all.emplace_back("--no-hints");
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Only an exact "--mode" element counts; a form like "--mode=1" would still get --mode 0
    // added.
    if (toTheTable && std::find(arguments.begin(), arguments.end(), "--mode") == arguments.end())
        all.insert(all.end(), {"--mode", "0"});
    return all;
}

ScriptRun ScriptTest::Run(const std::vector<std::string>& arguments)
{
    return runProgram(TOLVIK_PROGRAM, arguments, folder_);
}

ScriptRun runProgram(const std::string& program, const std::vector<std::string>& arguments, const fs::path& scratch,
    const fs::path& workingDirectory)
{
    ScriptRun run;
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    // argv[0] is the program. The const_casts suit posix_spawn's char* signature, and the strings
    // outlive the call.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output files are truncated each run, and stdin comes from /dev/null, so the child never
    // waits for input.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t child = -1;
    // posix_spawnp searches PATH when the program name has no slash.
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On a failed start, the run keeps exitCode -1 and empty output.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        // A waitpid error other than EINTR, or a passed deadline, kills the child and reaps it.
        // The status then shows a signal, so 287 also reports it.
        if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << program << " did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // exitCode stays -1 when the child ended by a signal.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else
        ADD_FAILURE() << program << " ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // The files are read only after the child has been reaped, so they hold everything it wrote.
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace script_test
