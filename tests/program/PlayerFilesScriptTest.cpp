// The player's files as the game meets them: a damaged file is set aside and told without
// harming any other, a settled hand is a saved hand, and a failed save is reported.
#include "ScriptSupport.h"

#include "data/SealedText.h"
#include "online/Outbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using script_test::readFile;
using script_test::ScriptRun;
using script_test::writeFile;

const std::string toTheTable = "until 10\nwait 1\n";

std::string holdAll()
{
    std::string lines;
    for (int i = 0; i < 5; ++i)
        lines += "click hold" + std::to_string(i) + "\n";
    return lines;
}

// One hand at the table: deal, hold all, draw, back at the table (seed 11 loses its first hands).
std::string playedHand()
{
    return "click play\nwait 4\n" + holdAll() + "click play\nwait 1\nuntil 10 20\nwait 1\ngame\n";
}

std::string unsealed(const std::string& bytes)
{
    JX::TString text;
    text.assign(bytes.data(), bytes.size());
    return JX::unseal(text) ? std::string(text.c_str(), text.length()) : std::string();
}

// The cash of the stored game of a mode in a gameplay.dat; -1 when unreadable.
long long storedCash(const std::string& gameplay, int mode)
{
    const std::string text = unsealed(gameplay);
    const size_t block = text.find("<controller value=\"" + std::to_string(mode) + "\">");
    const size_t cash = text.find("<cash value=\"", block);
    return block == std::string::npos || cash == std::string::npos ? -1 : std::atoll(text.c_str() + cash + 13);
}

// The data of a player's file that must survive a start and quit with nothing played: what
// the game writes back unchanged (no salt, no window place, no clocks).
std::string dataOf(const std::string& name, const std::string& bytes)
{
    if (name == "gameplay.dat")
        return std::to_string(storedCash(bytes, 0));
    if (name == "leaderboards.dat") {
        std::string text = unsealed(bytes);
        return text.substr(0, text.find("<salt "));
    }
    if (name == "settings.dat") {
        const size_t at = bytes.find("<username value=\"");
        return at == std::string::npos ? std::string() : bytes.substr(at, bytes.find('>', at) - at);
    }
    if (name == "outbox.dat") {
        JX::TString text;
        text.assign(bytes.data(), bytes.size());
        JX::Outbox outbox;
        return outbox.parseFile(text) ? outbox.toText().c_str() : std::string();
    }
    return bytes;
}

struct Damage {
    const char* name;
    std::string (*apply)(const std::string& bytes);
};

const Damage damages[] = {
    {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    // The last byte: a sealed file's seal, the end of an XML root or outbox line, a count of
    // the cash history.
    {"bit-flipped",
        [](const std::string& bytes) {
            std::string flipped = bytes;
            flipped.back() = static_cast<char>(flipped.back() ^ 0x01);
            return flipped;
        }},
    {"emptied", [](const std::string&) { return std::string(); }},
    {"random",
        [](const std::string&) {
            std::mt19937 random(34);
            std::string bytes(512, '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            return bytes;
        }},
};

const char* const playerFiles[]
    = {"gameplay.dat", "statistics.dat", "leaderboards.dat", "tutorials.dat", "settings.dat", "outbox.dat"};

class PlayerFilesTest : public script_test::ScriptTest {
protected:
    // A player's folder with every file healthy and holding data: a game of mode 0 after one
    // hand, its history, its score, the hints, a name in the options and a score to send.
    void SeedHealthyFiles()
    {
        writeFile(SettingsFile(),
            "<settings><fullscreen value=\"0\"/><music value=\"0\"/><username value=\"Ann\"/>"
            "<online_score_host value=\"127.0.0.1:9\"/></settings>");
        const ScriptRun seed = Play(toTheTable + playedHand(), {"--seed", "11", "--no-popups"});
        ASSERT_EQ(seed.exitCode, 0) << seed.err;
        writeFile(DataFolder() / "outbox.dat", "outbox 1\nadd casino 277 12345 ann@example.org\n");
        for (const char* name : playerFiles)
            ASSERT_TRUE(fs::exists(DataFolder() / name)) << name;
    }
};

TEST_F(PlayerFilesTest, ADamagedFileIsKeptAsideToldAndHarmsNoOtherFile)
{
    SeedHealthyFiles();
    const fs::path healthy = folder_ / "healthy";
    fs::copy(DataFolder(), healthy);
    for (const char* damaged : playerFiles) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(damaged) + " " + damage.name);
            fs::remove_all(DataFolder());
            fs::copy(healthy, DataFolder());
            const std::string bad = damage.apply(readFile(healthy / damaged));
            writeFile(DataFolder() / damaged, bad);

            const ScriptRun run = Play(toTheTable + "notice\ngame\n");
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const std::string kept = std::string(damaged) + ".unreadable";
            ASSERT_TRUE(fs::exists(DataFolder() / kept)) << run.out << run.err;
            EXPECT_EQ(readFile(DataFolder() / kept), bad) << "the damaged file is kept as it was";
            EXPECT_NE(run.out.find("notice Your "), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(kept), std::string::npos) << "the notice names where it was kept: " << run.out;
            EXPECT_NE(run.err.find(kept), std::string::npos) << run.err;
            for (const char* other : playerFiles) {
                if (other == damaged)
                    continue;
                EXPECT_EQ(dataOf(other, readFile(DataFolder() / other)), dataOf(other, readFile(healthy / other)))
                    << other << " lost its data";
            }
        }
    }
    // A damaged file kept from an earlier start stays as it was.
    writeFile(DataFolder() / "settings.dat.unreadable", "earlier damage");
    writeFile(DataFolder() / "settings.dat", "not settings");
    ASSERT_EQ(Play(toTheTable).exitCode, 0);
    EXPECT_EQ(readFile(DataFolder() / "settings.dat.unreadable"), "earlier damage");
    EXPECT_EQ(readFile(DataFolder() / "settings.dat.unreadable.2"), "not settings");
}

TEST_F(PlayerFilesTest, ALockThatCannotBeTakenRefusesTheStartAndTouchesNothing)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path& lock);
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }},
        // As another user's file after one run as root (root itself may write any file).
        {"a file this user may not write",
            [](const fs::path& lock) {
                writeFile(lock, "1\n");
                fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (geteuid() == 0 && std::string(c.name) != "a folder")
            continue;
        fs::remove_all(DataFolder());
        fs::create_directories(DataFolder());
        c.make(DataFolder() / "tolvik.lock");
        WriteGameplay(0, 4321, 0.0f);
        const std::string before = readFile(DataFolder() / "gameplay.dat");
        const ScriptRun run = Play(toTheTable);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("cannot be locked"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("remove "), std::string::npos) << "the message says what to do: " << run.err;
        EXPECT_EQ(readFile(DataFolder() / "gameplay.dat"), before);
        EXPECT_FALSE(fs::exists(SettingsFile())) << "the refused copy wrote the player's files";
    }
}

// Starts the game on a script without waiting for it.
pid_t spawnGame(const std::vector<std::string>& arguments, const fs::path& out)
{
    std::vector<char*> argv = {const_cast<char*>(TOLVIK_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, TOLVIK_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(PlayerFilesTest, ASigkillAfterHandsWithoutTheMenuKeepsEveryHand)
{
    constexpr int hands = 2;
    std::string script = toTheTable + "game\n";
    for (int hand = 0; hand < hands; ++hand)
        script += playedHand();
    // Then the game plays on (the test ends it long before).
    script += "wait 86400\n";
    const fs::path out = folder_ / "kill-out.txt";
    const pid_t game = spawnGame(ScriptArguments(script, true, {"--seed", "11"}), out);
    ASSERT_GT(game, 0);
    // Until the last hand's line is written (no pass condition: a bound on a hang).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    while (countOf(readFile(out), "game ") < hands + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    const std::vector<script_test::GameLine> lines = script_test::gameLines(readFile(out));
    ASSERT_EQ(lines.size(), static_cast<size_t>(hands + 1)) << readFile(out);
    ASSERT_NE(lines.front().cash, lines.back().cash) << "the hands changed nothing";
    EXPECT_EQ(storedCash(readFile(DataFolder() / "gameplay.dat"), 0), lines.back().cash)
        << "the hands played before the kill were not kept";
    // The history has a sample for every hand the game kept.
    EXPECT_GE(fs::file_size(DataFolder() / "statistics.dat"), 4 * 4 + hands * 16u);
}

// The samples of mode 0's cash history in a statistics.dat; -1 when there is none.
long long historySamples(const std::string& statistics)
{
    if (statistics.size() < 4)
        return -1;
    const auto byte = [&statistics](int i) { return static_cast<long long>(static_cast<unsigned char>(statistics[i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// Kills of both kinds at random moments while hands and gambles are played, the game going on
// from its own files each time: the history keeps every hand settled (and shown) before the
// kill, and the game is the last settled one or that one with the next bet taken. The count
// is TOLVIK_KILL_LOOP_COUNT (scripts/kill-loop runs 100).
TEST_F(PlayerFilesTest, KillsWhilePlayingLoseNoHandBeyondTheOneInPlay)
{
    const char* count = std::getenv("TOLVIK_KILL_LOOP_COUNT");
    const int kills = count ? std::atoi(count) : 2;
    // A hand with every card held; a win is collected after its gamble screen opens.
    const std::string hand = "click play\nwait 4\n" + holdAll()
        + "click play\nwait 5\nset cashin_click 1\nwait 3\nuntil 10 30\nwait 1\ngame\n";
    std::string script = toTheTable + "game\n";
    for (int i = 0; i < 40; ++i)
        script += hand;
    script += "wait 86400\n";
    std::mt19937 random(std::random_device {}());
    // A fresh game's history opens with its starting cash.
    long long samplesBefore = 1;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const fs::path out = folder_ / "loop-out.txt";
        const std::string seed = std::to_string(random() % 1000);
        const pid_t game = spawnGame(ScriptArguments(script, true, {"--seed", seed, "--no-popups"}), out);
        ASSERT_GT(game, 0);
        // Wait for the table, then a random moment (the moment is what varies, not a condition).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (countOf(readFile(out), "game ") < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 6000));
        ::kill(game, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 100));
        ::kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);

        const std::vector<script_test::GameLine> lines = script_test::gameLines(readFile(out));
        ASSERT_FALSE(lines.empty());
        const long long shown = static_cast<long long>(lines.size()) - 1;
        const long long samples = historySamples(readFile(DataFolder() / "statistics.dat"));
        const long long cash = storedCash(readFile(DataFolder() / "gameplay.dat"), 0);
        const script_test::GameLine& last = lines.back();
        ASSERT_GE(samples - samplesBefore, shown) << "the history lost settled hands";
        // Killed at the table before its fresh game was first written (cash -1: none kept),
        // nothing had been played yet, so nothing is lost.
        const bool nothingPlayedYet = shown == 0 && cash == -1;
        if (samples - samplesBefore == shown)
            EXPECT_TRUE(cash == last.cash || cash == last.cash - last.bet || nothingPlayedYet)
                << "kept " << cash << ", last settled " << last.cash << " with bet " << last.bet;
        else
            EXPECT_EQ(samples - samplesBefore, shown + 1) << "more hands settled than were played";
        samplesBefore = samples;
    }
}

TEST_F(PlayerFilesTest, AFailedSaveIsShownOnScreenInTheTitleAndOnStderr)
{
#if defined(TOLVIK_TEST_UNDER_ASAN)
    GTEST_SKIP() << "the preloaded library cannot come before the address sanitizer's";
#endif
    for (const char* failing : {"gameplay.dat", "statistics.dat"}) {
        SCOPED_TRACE(failing);
        // A game under way: its history is written first with the hand (a fresh game's emptied
        // history would be written, and fail, as the table opens).
        WriteGameplay(0, 100, 0.0f);
        setenv("LD_PRELOAD", TOLVIK_SAVE_FAILURE_SHIM, 1);
        setenv("TOLVIK_FAIL_SAVE", failing, 1);
        const ScriptRun run = Play(toTheTable + "notice\ntitle\n" + playedHand() + "notice\ntitle\n", {"--seed", "11"});
        unsetenv("LD_PRELOAD");
        unsetenv("TOLVIK_FAIL_SAVE");
        EXPECT_EQ(run.exitCode, 0) << "the script ran to its end: " << run.err;
        EXPECT_NE(run.out.find("notice none\ntitle Tolvik\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("notice Your progress cannot be saved."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("title Tolvik: your progress cannot be saved\n"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("tolvik: cannot save the player's files in "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    }
}

} // namespace
