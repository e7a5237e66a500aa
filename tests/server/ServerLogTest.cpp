// The server's log on stderr: its start and stop, each failure with its cause,
// and the limits clients hit, summarised, in the "event=… key=value" form.
#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The log's lines that hold every one of parts.
std::vector<std::string> linesWith(const std::string& log, const std::vector<std::string>& parts)
{
    // Collects the matching lines in log order; getline also returns a final line without a
    // newline, and an empty parts list matches every line.
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            found.push_back(line);
    }
    return found;
}

// Each test gets its own temporary folder, and the log file the servers write to lies inside it.
struct ServerLog : testing::Test {
    TempFolder folder;
    // Members initialise in declaration order, so folder must stay above log, which is built from
    // it.
    const std::string log = folder / "server.log";
    const std::string page = "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR";

    static std::string addTarget(unsigned salt)
    {
        // salt goes to packageOf, so each add in the loop below is packaged with a different
        // number.
        return queryTarget(packageOf("cmd=add&leaderboard=DORUREVARAR&score=5&mail=ann@example.org", salt));
    }
    // Registers a player, then adds scores until the store refuses one; that status.
    static int addUntilRefused(const ServerProcess& server)
    {
        // Registration takes salt 1, so the add loop starts at 2.
        EXPECT_EQ(httpGet(server.port(), queryTarget(packageOf("cmd=register&mail=ann@example.org&name=Ann", 1))).status,
            200);
        int status = 200;
        // Stops at the first status other than 200 or after salts 2 to 1999; if every add
        // succeeds, 200 comes back and the caller's 503 check fails.
        for (unsigned salt = 2; salt < 2000 && status == 200; ++salt)
            status = httpGet(server.port(), addTarget(salt)).status;
        return status;
    }
};

TEST_F(ServerLog, StartShowsTheEffectiveSettingsWithoutSecretsAndStopIsLogged)
{
    // The key must never reach the log, while rate_limit 7 must show on the start line as 7.000.
    writeFile(folder / "server.conf", "key = not-for-the-log\nrate_limit = 7\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite", "--access-log",
                             "yes"},
        RLIM_INFINITY, log);
    // firstLine() is printed when the server gave no port, to show why it did not start.
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // Exactly one page request, so exactly one event=request line is expected.
    ASSERT_EQ(httpGet(server.port(), page).status, 200);
    ASSERT_EQ(server.stop(), 0);
    const std::string text = readFile(log);
    // Every setting must sit on the same start line, and that line must occur once.
    EXPECT_EQ(
        linesWith(text,
            {"event=start ", "listen=127.0.0.1:" + std::to_string(server.port()) + " ", "database=sqlite",
                "rate_limit=7.000", "access_log=yes",
                " boards=DORUREVARAR,CHALLENGE10,CHALLENGE30,CHALLENGEWEEKLY ", "signups_per_network=10.000",
                "signups_per_minute=120.000", "ipv4_prefix=24", "ipv6_prefix=64"})
            .size(),
        1u)
        << text;
    EXPECT_EQ(text.find("not-for-the-log"), std::string::npos) << "the query key was logged";
    EXPECT_EQ(linesWith(text, {"event=request ", "status=200", "command=page"}).size(), 1u) << text;
    EXPECT_EQ(linesWith(text, {"event=stopping signal=TERM"}).size(), 1u) << text;
    // Nothing may follow the stop line.
    EXPECT_TRUE(text.ends_with("\nevent=stop\n")) << text;
}

TEST_F(ServerLog, ARateLimitIsLoggedOncePerPrefixAndMinute)
{
    // At one request a second with two seconds of burst, twelve back-to-back requests use up the
    // allowance early, so at least five must get 429.
    writeFile(folder / "server.conf", "rate_limit = 1\nburst_seconds = 2\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite"}, RLIM_INFINITY, log);
    ASSERT_GT(server.port(), 0) << server.firstLine();
    int limited = 0;
    for (int i = 0; i < 12; ++i)
        limited += httpGet(server.port(), page).status == 429;
    ASSERT_GE(limited, 5);
    server.stop();
    const std::string text = readFile(log);
    EXPECT_EQ(linesWith(text, {"event=limit ", "limit=rate", "prefix=127.0.0.0/24", "hits=1"}).size(), 1u) << text;
    EXPECT_EQ(linesWith(text, {"event=limit "}).size(), 1u) << "limits are summarised: " << text;
}

// A full disk (a small file system of the server's own) and a file-size limit
// each fail the add that meets them: the store's error and the 503 are logged.
TEST_F(ServerLog, AFullDiskAndAFileSizeLimitLogTheStoreErrorAndThe503)
{
    const std::string disk = folder / "disk";
    std::filesystem::create_directory(disk);
    // sh -c runs with the wrapper's further arguments as "$0" "$@": it mounts a 320k tmpfs on disk
    // inside a new user and mount namespace, then execs the command that follows, so the server
    // fills that small disk.
    const std::vector<std::string> smallDisk = {"unshare", "--map-root-user", "--mount", "sh", "-c",
        "mount -t tmpfs -o size=320k tmpfs " + disk + " && exec \"$0\" \"$@\""};
    struct Case {
        const char* what;
        std::string database;
        rlim_t fileSizeLimit;
        std::vector<std::string> wrapper;
    };
    // The second case keeps the database on the ordinary folder and caps file size at 256 KiB
    // through the limit passed to ServerProcess.
    const Case cases[] = {
        {"full disk", disk + "/scores.sqlite", RLIM_INFINITY, smallDisk},
        {"file-size limit", folder / "scores.sqlite", 256 * 1024, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case starts from an empty log, so it reads only its own server's lines.
        std::filesystem::remove(log);
        // A rate limit of 100000 keeps the limiter from refusing adds before the store does.
        ServerProcess server({"--database", test.database, "--rate-limit", "100000"}, test.fileSizeLimit, log, test.wrapper);
        ASSERT_GT(server.port(), 0) << "cannot run the server with " << test.what << ": " << readFile(log);
        EXPECT_EQ(addUntilRefused(server), 503);
        server.stop();
        const std::string text = readFile(log);
        // The store's own error and the request's 503 are two separate events, and each must
        // appear at least once.
        EXPECT_FALSE(linesWith(text, {"event=store_error ", "error="}).empty()) << text;
        EXPECT_FALSE(linesWith(text, {"event=error ", "status=503", "command=add", "cause=store"}).empty()) << text;
    }
}

} // namespace
