// Online scores never stop the game and never lose a score, played through the real program.
// Three runs each finish a timed game (the clock starts a second from its end) with the online
// scores on, against a score server that accepts and never answers (that run is killed with
// SIGKILL while the score's request is on its way), one that trickles its reply, and a refused
// port, all on 127.0.0.1 in this test. A fourth run, against the real tolvik-server started
// only then (which has never heard of the player), delivers the three scores, each once.
//
// How "never holds" is shown: the game makes no blocking request at all (the script command
// `online` prints their count), so its thread meets the network only when it hands a request to
// the online worker or takes a reply, which never waits on a socket. How long those hand-overs
// take is a figure of the bench (BM_OnlineHandOver), not a pass condition here.
#include "support/TestHttpServer.h"
#include "support/ServerProcess.h"
#include "ScriptSupport.h"

#include "data/SealKey.h"
#include "data/SealedText.h"
#include "game/rules/GameModes.h"
#include "online/OnlineQuery.h"
#include "online/Outbox.h"
#include "server/ScoreStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using script_test::readFile;
using script_test::ScriptRun;
using script_test::ScriptTest;
namespace fs = std::filesystem;

constexpr const char* mail = "ann@example.org";
// The online scores' line of a run's output, its numbers taken apart.
struct OnlineLine {
    std::string link;
    size_t outbox = 0;
    size_t waiting = 0;
    double networkWaitMs = -1.0;
    unsigned long long blockingRequests = 0;
};

bool parseOnlineLine(const std::string& out, OnlineLine& line)
{
    const size_t at = out.find("online link ");
    if (at == std::string::npos)
        return false;
    char link[32] = {};
    return std::sscanf(out.c_str() + at, "online link %31s outbox %zu waiting %zu network_wait_ms %lf blocking_requests %llu",
               link, &line.outbox, &line.waiting, &line.networkWaitMs, &line.blockingRequests)
        == 5
        && (line.link = link, true);
}

// The last second of a 10-minute game, then its end, then where the online scores stand.
const std::string playToTheEnd = "until 10 10\nuntil 7 10\nwait 0.5\nonline\n";

class OnlineScriptTest : public ScriptTest {
protected:
    // The player signed in at an earlier start (their mail is in leaderboards.dat), with the
    // online scores on at that host, and a 10-minute game one second from its end with this cash.
    void Prepare(const std::string& host, long long cash, float secondsLeft = 1.0f)
    {
        fs::create_directories(DataFolder());
        script_test::writeFile(SettingsFile(),
            // A small window: drawing is not what this test is about.
            "<settings><fullscreen value=\"0\"/><music value=\"0\"/><useonlinescores value=\"1\"/>"
            "<window_left value=\"0\"/><window_top value=\"0\"/><window_right value=\"480\"/>"
            "<window_bottom value=\"270\"/>"
            "<username value=\"Ann\"/><online_score_mail value=\"" + std::string(mail) + "\"/>"
            "<online_score_host value=\"" + host + "\"/></settings>");
        if (!fs::exists(DataFolder() / "leaderboards.dat")) {
            JX::TString store(("<leaderboard><online_id value=\"" + std::string(mail)
                + "\"/><player value=\"Ann\"/></leaderboard>").c_str());
            ASSERT_TRUE(JX::seal(store, true));
            script_test::writeFile(DataFolder() / "leaderboards.dat", std::string(store.c_str(), store.length()));
        }
        WriteGameplay(1, cash, secondsLeft);
    }

    std::vector<std::string> Arguments(const std::string& script)
    {
        return ScriptArguments(script, true, {"--mode", "1", "--no-popups"});
    }

    // Plays the script in the background until its output holds the text (or for two minutes),
    // then sends the game the signal; answers the output so far and the game's wait status.
    std::string PlayUntilShown(const std::string& script, const std::string& shown, int signal, int& status)
    {
        const std::vector<std::string> arguments = Arguments(script);
        std::vector<char*> argv = {const_cast<char*>(TOLVIK_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const fs::path out = folder_ / "shown.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, TOLVIK_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        status = -1;
        if (spawned != 0)
            return "";
        std::string text;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (text.find(shown) == std::string::npos && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            text = readFile(out);
        }
        kill(pid, signal);
        waitpid(pid, &status, 0);
        return text;
    }

    // Plays the script until its output holds the online line, then kills the game with
    // SIGKILL; answers that line's output.
    std::string PlayAndKill(const std::string& script)
    {
        int status = 0;
        const std::string text = PlayUntilShown(script, "network_wait_ms", SIGKILL, status);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own";
        return text;
    }

    // The scores the server's store keeps.
    int64_t StoredScores()
    {
        std::string message;
        const auto store = JX::openScoreStore((folder_ / "scores.sqlite").string(), message);
        EXPECT_TRUE(store) << message;
        int64_t scores = -1;
        int64_t players = 0;
        EXPECT_TRUE(store && store->count(scores, players));
        return scores;
    }

    void ExpectNothingHeldTheGame(const std::string& out, const char* server, size_t waiting)
    {
        OnlineLine line;
        ASSERT_TRUE(parseOnlineLine(out, line)) << server << "\n" << out;
        EXPECT_EQ(line.blockingRequests, 0u) << server;
        EXPECT_EQ(line.outbox, waiting) << server << ": the scores not yet taken wait in the outbox";
    }
};

TEST_F(OnlineScriptTest, TheNetworkNeverHoldsTheGameAndEveryScoreArrivesOnce)
{
    TestHttpServer silent([](TestHttpServer& server, int socket, const std::string&) { server.hold(socket); });
    TestHttpServer trickling([](TestHttpServer& server, int socket, const std::string&) {
        if (!TestHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<scores>"))
            return;
        while (!server.stopping() && TestHttpServer::sendAll(socket, " "))
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    const RefusingPort refused;

    // Killed while the score's request waits for an answer: the score is on disk already.
    Prepare(silent.host(), 5001);
    const std::string killed = PlayAndKill(playToTheEnd + "wait 600\n");
    ExpectNothingHeldTheGame(killed, "never answering", 1);
    EXPECT_NE(killed.find("waiting 1"), std::string::npos) << "killed while the request was on its way\n" << killed;

    Prepare(trickling.host(), 5002);
    const ScriptRun trickled = Run(Arguments(playToTheEnd));
    ASSERT_EQ(trickled.exitCode, 0) << trickled.err;
    ExpectNothingHeldTheGame(trickled.out, "trickling", 2);

    Prepare(refused.host(), 5003);
    const ScriptRun refusedRun = Run(Arguments(playToTheEnd));
    ASSERT_EQ(refusedRun.exitCode, 0) << refusedRun.err;
    ExpectNothingHeldTheGame(refusedRun.out, "refused", 3);
    EXPECT_NE(refusedRun.out.find("online link offline"), std::string::npos) << refusedRun.out;

    // The real server, started now with an empty database: the player is registered again on
    // its "unknown player", and the scores go out at the start.
    ServerProcess server({"--database", (folder_ / "scores.sqlite").string(), "--rate-limit", "1000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    Prepare(host, 100, 600.0f);
    // The scores go out one request at a time, as fast as the server answers, beside the
    // frames: the game plays on, telling where they stand every half second, until they are
    // all delivered; then it is asked to end as the desktop would, which saves everything and
    // ends the script short (exit code 3).
    std::string playOn = "until 10 10\n";
    for (int i = 0; i < 600; ++i)
        playOn += "wait 0.5\nonline\n";
    const std::string allDelivered = "online link online outbox 0 waiting 0";
    int status = -1;
    const std::string delivered = PlayUntilShown(playOn, allDelivered, SIGTERM, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status << "\n" << delivered;
    EXPECT_NE(delivered.find(allDelivered), std::string::npos) << delivered;

    JX::TString reply;
    const std::string fetch = std::string("cmd=xml&leaderboard=") + Tolvik::game_mode(1)->leaderboard_id
        + "&start=1&count=25&timerange=1&mail=x%40y";
    ASSERT_TRUE(JX::sendOnlineCommand(host.c_str(), JX::SealKey::defaultQueryKey, fetch.c_str(), &reply));
    const std::string rows = reply.c_str();
    // The board shows a player's best score; the server's store counts every score it keeps.
    EXPECT_NE(rows.find("<score value=\"5003\"/>"), std::string::npos) << rows;
    std::string message;
    const auto store = JX::openScoreStore((folder_ / "scores.sqlite").string(), message);
    ASSERT_TRUE(store) << message;
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store->count(scores, players));
    EXPECT_EQ(scores, 3) << "5001, 5002 and 5003, each once";
    EXPECT_EQ(players, 1);
    JX::TString saved(readFile(DataFolder() / JX::Outbox::fileName).c_str());
    JX::Outbox outbox;
    ASSERT_TRUE(outbox.parseFile(saved));
    EXPECT_TRUE(outbox.empty());
}

TEST_F(OnlineScriptTest, AScoreAcknowledgedBeforeItsGamesEndWasSavedIsStoredOnce)
{
#if defined(TOLVIK_TEST_UNDER_ASAN)
    GTEST_SKIP() << "the preloaded library cannot come before the address sanitizer's";
#endif
    ServerProcess server({"--database", (folder_ / "scores.sqlite").string(), "--rate-limit", "1000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    Prepare("127.0.0.1:" + std::to_string(server.port()), 5004);
    // An earlier start opened the game one second from its end and left it, which saved it.
    const ScriptRun opened = Run(Arguments("until 10 10\n"));
    ASSERT_EQ(opened.exitCode, 0) << opened.err;

    // This start plays the game to its end, whose save fails (gameplay.dat's disk is full)
    // while its score reaches the server and is acknowledged; then the game is killed.
    std::string poll;
    for (int i = 0; i < 100; ++i)
        poll += "wait 0.5\nonline\n";
    const std::string delivered = "outbox 0 waiting 0";
    setenv("LD_PRELOAD", TOLVIK_SAVE_FAILURE_SHIM, 1);
    setenv("TOLVIK_FAIL_SAVE", "gameplay.dat", 1);
    int status = -1;
    const std::string ended = PlayUntilShown(playToTheEnd + poll, delivered, SIGKILL, status);
    unsetenv("LD_PRELOAD");
    unsetenv("TOLVIK_FAIL_SAVE");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status << "\n" << ended;
    ASSERT_EQ(StoredScores(), 1) << ended;

    // Three more starts: the first plays the game's last second again and sends its score
    // again, which the server must recognise as the one it has.
    for (int start = 1; start <= 3; ++start) {
        const std::string out = PlayUntilShown("until 10 10\nwait 2\n" + poll, delivered, SIGTERM, status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "start " << start << "\n" << out;
    }
    EXPECT_EQ(StoredScores(), 1) << "one game, one score";
}

} // namespace
