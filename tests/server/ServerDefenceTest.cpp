// The server under abuse: floods of malformed requests, clients that send
// slowly or never finish, and one address asking too often, while good
// requests keep being answered.
#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include "support/TempFolder.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <regex>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A complete show request, 76 bytes; trickle measures how much of it gets through before the
// server cuts off.
const std::string slowRequest = "GET /ostrelscores.php?cmd=show&leaderboard=DORUREVARAR HTTP/1.1\r\nHost: x\r\n\r\n";

// Sends a request one byte at a time on an open connection; the number of
// bytes the server took before it closed the connection.
size_t trickle(int socket, const std::atomic<bool>& done)
{
    size_t sent = 0;
    // The loop ends when done is set, when the whole request is sent, or when send fails on a
    // reset connection; MSG_NOSIGNAL makes writing to a closed socket return an error instead of
    // raising SIGPIPE.
    while (!done && sent < slowRequest.size() && ::send(socket, &slowRequest[sent], 1, MSG_NOSIGNAL) == 1) {
        ++sent;
        // At 200 ms per byte the full request would take about 15 seconds, far past the 1-second
        // request timeouts set below.
        std::this_thread::sleep_for(200ms);
        char byte = 0;
        // A non-blocking recv returns 0 only on an orderly close by the peer; -1 with no data
        // waiting means the connection is still open.
        if (::recv(socket, &byte, 1, MSG_DONTWAIT) == 0)
            break;
    }
    return sent;
}

// Holds connections open from 127.0.0.2, trickling requests, and opens a new
// one whenever the server drops one.
void slowClient(int port, const std::atomic<bool>& done)
{
    while (!done) {
        const int socket = connectTo(port, "127.0.0.2");
        // Returning stops the thread instead of spinning on failed connects.
        if (socket < 0)
            return;
        trickle(socket, done);
        ::close(socket);
    }
}

// Sends raw malformed bytes or malformed protocol requests.
void floodClient(int port, int requests, int seed)
{
    // Each entry is malformed differently: no HTTP at all, a bad or undecodable package, a
    // 9000-byte target, a Content-Length far beyond the two bytes sent, a NUL in the board, and
    // raw binary.
    const std::string garbage[] = {
        "GARBAGE\r\n\r\n",
        "GET /ostrelscores.php?package=%%%% HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /ostrelscores.php?package=AAAA HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
        "POST /ostrelscores.php HTTP/1.1\r\nContent-Length: 99999999\r\n\r\nxx",
        "GET /ostrelscores.php?cmd=show&leaderboard=%00 HTTP/1.1\r\nHost: x\r\n\r\n",
        std::string("\x00\x01\x02\xff\xfe", 5),
    };
    for (int i = 0; i < requests; ++i) {
        const int socket = connectTo(port, "127.0.0.3");
        if (socket < 0)
            continue;
        // The seed shifts where each flooder starts in the table; e.g. with seed 2, request 0 uses
        // entry 2.
        const std::string& bytes = garbage[static_cast<size_t>(i + seed) % std::size(garbage)];
        ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(socket, SHUT_WR);
        char sink[512];
        while (::recv(socket, sink, sizeof sink, 0) > 0) {
        }
        ::close(socket);
    }
}

TEST(ServerDefence, GoodRequestsAreAnsweredThroughFloodsAndSlowClients)
{
    TempFolder folder;
    writeFile(folder / "server.conf", "connections_per_address = 4\nrequest_timeout = 3\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite", "--threads", "8",
        "--rate-limit", "1000000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();

    std::atomic<bool> done{false};
    std::vector<std::thread> attackers;
    // Twelve slow clients share one address, three times its connection limit.
    for (int i = 0; i < 12; ++i)
        attackers.emplace_back(slowClient, server.port(), std::cref(done));
    for (int i = 0; i < 4; ++i)
        attackers.emplace_back(floodClient, server.port(), 1000, i);

    const std::string fetch = queryTarget(packageOf("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=1&mail=a@b.org", 9));
    int answered = 0;
    // The 40 requests, 20 ms apart, run while the attack lasts, and every one must be answered
    // 200.
    for (int i = 0; i < 40; ++i) {
        if (httpGet(server.port(), fetch).status == 200)
            ++answered;
        std::this_thread::sleep_for(20ms);
    }
    // Only the slow clients watch done; each flood client ends after its 1000 requests, so the
    // join waits for them.
    done = true;
    for (std::thread& attacker : attackers)
        attacker.join();
    EXPECT_EQ(answered, 40);
    // stop must return exit status 0 after the attack.
    EXPECT_EQ(server.stop(), 0) << "the server did not stop cleanly";
}

TEST(ServerDefence, AClientThatTricklesItsRequestIsCutOff)
{
    TempFolder folder;
    // A 1-second deadline against a trickle that needs about 15 seconds.
    writeFile(folder / "server.conf", "request_timeout = 1\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const int socket = connectTo(server.port(), "127.0.0.2");
    ASSERT_GE(socket, 0);
    // done is never set, so trickle ends only when the server closes the connection or the whole
    // request goes through.
    const std::atomic<bool> done{false};
    EXPECT_LT(trickle(socket, done), slowRequest.size()) << "the whole request went through";
    ::close(socket);
}

TEST(ServerDefence, OneAddressIsLimitedByTheConfiguredRate)
{
    TempFolder folder;
    // The leading line starting with # checks that the config file accepts comment lines.
    writeFile(folder / "server.conf", "# a slow limit\nrate_limit = 0.5\nburst_seconds = 6\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    int accepted = 0;
    int limited = 0;
    for (int i = 0; i < 10; ++i) {
        // Ten back-to-back requests from one address, far faster than the 0.5 per second refill.
        const int status = httpGet(server.port(), "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR").status;
        accepted += status == 200;
        limited += status == 429;
    }
    // A burst of 0.5 × 6 = 3 requests, then refusals (refill is far slower than the loop).
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(limited, 7);
}

// The server's resident memory in bytes, read from /proc.
size_t residentBytes(pid_t pid)
{
    // Reads the Linux per-process status file.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoul(line.c_str() + 6, nullptr, 10) * 1024;
    return 0;
}

// Sends "X: y" header lines on an open connection as fast as the server takes
// them, for at most seconds; the seconds it took the server to end the connection
// (or the full time when it never did).
double floodHeaders(int socket, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::string lines;
    // 512 lines (3 KiB) per send keep the socket buffer full.
    for (int i = 0; i < 512; ++i)
        lines += "X: y\r\n";
    // The Host line is sent but not the blank line, so the header section never ends.
    if (!sendAll(socket, "GET /ostrelscores.php?cmd=show&leaderboard=DORUREVARAR HTTP/1.1\r\nHost: x\r\n"))
        return elapsed();
    // The loop stops at the deadline or as soon as a send fails because the server closed or reset
    // the connection.
    while (elapsed() < seconds && sendAll(socket, lines)) {
    }
    return elapsed();
}

// A raw request and the status it must get.
struct RawCase {
    // Label printed with each failed expectation.
    const char* what;
    // Raw bytes sent as is.
    std::string request;
    // Expected reply status.
    int status;
};

// Header lines "X-1: y", "X-2: y", …
std::string numberedHeaders(int count)
{
    // count 101 gives X-1 through X-101.
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "X-" + std::to_string(i) + ": y\r\n";
    return lines;
}

// A target of exactly bytes bytes: the page's path and a query of pair repeated.
std::string targetOfPairs(size_t bytes, const std::string& pair)
{
    std::string target = "/ostrelscores.php?";
    // Whole pairs are appended until the target reaches the size, then it is cut. E.g. 4097 with
    // "a&": the 18-byte prefix plus 2040 pairs is 4098 bytes, cut to 4097, ending in "a".
    while (target.size() < bytes)
        target += pair;
    return target.substr(0, bytes);
}

// Each test gets a fresh folder and database, and page is a plain show request.
struct ServerDefenceLimits : testing::Test {
    TempFolder folder;
    std::string database = folder / "scores.sqlite";
    const std::string page = "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR";

    void registerAnn(const ServerProcess& server)
    {
        // Ann must be registered before her adds can be stored; the fatal assertion ends only this
        // helper.
        ASSERT_EQ(httpGet(server.port(), queryTarget(packageOf("cmd=register&mail=ann@example.org&name=Ann", 1))).status, 200);
    }
    std::string addTarget(unsigned salt) const
    {
        // Tests pass a different salt for each add they build.
        return queryTarget(packageOf("cmd=add&leaderboard=DORUREVARAR&score=5&mail=ann@example.org", salt));
    }
    int64_t storedScores()
    {
        std::string message;
        // The database file is opened directly, beside the running server, to count what was
        // really stored.
        auto store = JX::SqliteScoreStore::open(database, message);
        int64_t scores = -1;
        int64_t players = -1;
        // On an open or count failure the result stays -1 and a non-fatal failure is recorded.
        if (!store || !store->count(scores, players))
            ADD_FAILURE() << "cannot count the stored scores: " << message;
        return scores;
    }
};

TEST_F(ServerDefenceLimits, OversizedRequestLinesAndHeadersAreRefused)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // Each oversized request must get its status and Connection: close.
    const RawCase cases[] = {
        {"101 headers", getRequest(page, numberedHeaders(101)), 431},
        {"17 KiB of headers", getRequest(page, "X: " + std::string(17 * 1024, 'y') + "\r\n"), 431},
        {"9 KiB request line", getRequest(page + "&x=" + std::string(9 * 1024, 'a')), 414},
    };
    for (const RawCase& c : cases) {
        const HttpResponse response = exchange(server.port(), c.request);
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.header("Connection"), "close") << c.what;
    }
    // 100,000 headers: refused (by the engine, past the connection's memory), never served.
    std::string flood;
    // 100,000 lines come to about 600 KB of headers.
    for (int i = 0; i < 100000; ++i)
        flood += "X: y\r\n";
    // Any status except 200 passes here; the exact refusal is not fixed.
    EXPECT_NE(exchange(server.port(), getRequest(page, flood)).status, 200);
    EXPECT_EQ(httpGet(server.port(), page).status, 200);
}

TEST_F(ServerDefenceLimits, AHeaderFloodIsCutOffAtTheDeadlineWithBoundedMemory)
{
    // Flooders run for up to 4 s and must be cut off before 3.5 s under the 1-second deadline.
    writeFile(folder / "server.conf", "request_timeout = 1\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    std::vector<std::thread> flooders;
    // Each thread writes only its own slot, and -1 marks a failed connect.
    std::vector<double> cutAfter(8, 0.0);
    for (size_t i = 0; i < cutAfter.size(); ++i)
        flooders.emplace_back([&, i] {
            const int socket = connectTo(server.port(), "127.0.0.2");
            cutAfter[i] = socket < 0 ? -1.0 : floodHeaders(socket, 4.0);
            ::close(socket);
        });
    // Sampled half a second in, while all eight floods are running.
    std::this_thread::sleep_for(500ms);
    const size_t during = residentBytes(server.pid());
    for (std::thread& flooder : flooders)
        flooder.join();
    for (const double seconds : cutAfter) {
        EXPECT_GE(seconds, 0.0) << "could not connect";
        EXPECT_LT(seconds, 3.5) << "a flooding connection was not cut off";
    }
    // 64 << 20 bytes is 64 MiB.
    EXPECT_LT(during, size_t{64} << 20) << "memory grew during the flood";
    EXPECT_EQ(httpGet(server.port(), page).status, 200);
}

TEST_F(ServerDefenceLimits, StopsWithinTwoSecondsOfSigtermDuringAFlood)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    std::vector<std::thread> flooders;
    for (int i = 0; i < 8; ++i)
        flooders.emplace_back([&] {
            const int socket = connectTo(server.port(), "127.0.0.2");
            // A flood lasts up to 5 s, so it is still running when SIGTERM arrives and stop must
            // finish within 2 s.
            floodHeaders(socket, 5.0);
            ::close(socket);
        });
    // Lets the floods get under way before the stop is timed.
    std::this_thread::sleep_for(300ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    for (std::thread& flooder : flooders)
        flooder.join();
}

TEST_F(ServerDefenceLimits, SlowConnectionsFromManyAddressesHoldNoWorkerThread)
{
    // Four worker threads against 300 unfinished requests; the latency check below shows none of
    // them holds a thread.
    ServerProcess server({"--database", database, "--threads", "4", "--rate-limit", "100000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // 300 connections over 60 addresses of 60 networks, each with a request begun and never finished.
    std::vector<int> slow;
    for (int i = 0; i < 300; ++i) {
        // i % 60 spreads the 300 connections over 60 addresses, five each.
        const std::string from = "127." + std::to_string(1 + i % 60) + ".0.1";
        const int socket = connectTo(server.port(), from.c_str());
        // Only the start of a request line is sent, never completed.
        if (socket >= 0 && sendAll(socket, "GET /ostrelscores.php?cmd=sh"))
            slow.push_back(socket);
    }
    // All 300 must connect and be accepted under the default limits.
    EXPECT_EQ(slow.size(), 300u);
    std::vector<double> latencies;
    for (int i = 0; i < 50; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(httpGet(server.port(), page).status, 200);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    // With 50 samples, index 50 × 99 / 100 = 49 is the slowest one, and the median index is 25.
    RecordProperty("p99_ms", std::to_string(latencies[latencies.size() * 99 / 100]));
    // Measured well under 50 ms; the bound leaves room for a busy machine.
    EXPECT_LT(latencies[latencies.size() * 99 / 100], 500.0) << "median " << latencies[latencies.size() / 2] << " ms";
    for (const int socket : slow)
        ::close(socket);
}

TEST_F(ServerDefenceLimits, ABodyOnAGetIsRefusedAndNeverRunAsARequest)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    registerAnn(server);
    // A whole add request is placed where a body would go; if the server ran it as a second
    // request, a score would be stored.
    const std::string smuggled = getRequest(addTarget(2));
    const struct Case {
        const char* what;
        std::string request;
    } cases[] = {
        {"Content-Length", getRequest(page, "Content-Length: " + std::to_string(smuggled.size()) + "\r\n") + smuggled},
        {"Content-Length and Transfer-Encoding",
            getRequest(page, "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n" + smuggled},
        {"chunked", getRequest(page, "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n" + smuggled},
    };
    for (const Case& c : cases) {
        const int socket = connectTo(server.port());
        ASSERT_TRUE(sendAll(socket, c.request)) << c.what;
        // Exactly one 400 must come back, and closedByServer then shows no reply to the hidden
        // request followed.
        EXPECT_EQ(readResponse(socket).status, 400) << c.what;
        EXPECT_TRUE(closedByServer(socket)) << c.what << ": a second reply came";
        ::close(socket);
    }
    // Ann is registered, so any add that ran would leave a score.
    EXPECT_EQ(storedScores(), 0);
}

TEST_F(ServerDefenceLimits, RequestsThatParsersCouldReadTwoWaysAreRefusedAndClosed)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    registerAnn(server);
    // Behind the first length of 0, a whole add request as the body.
    const std::string hidden = getRequest(addTarget(2));
    const std::string line = "GET " + page;
    // Each case must get its status, Connection: close, and a close with no second reply.
    const RawCase cases[] = {
        {"two Content-Lengths",
            getRequest(page, "Content-Length: 0\r\nContent-Length: " + std::to_string(hidden.size()) + "\r\n") + hidden, 400},
        {"a blank before the colon", getRequest(page, "Transfer-Encoding : chunked\r\n") + "0\r\n\r\n" + hidden, 400},
        {"a folded header line", getRequest(page, "X-A: b\r\n c\r\n"), 400},
        {"a header line folded with a tab", getRequest(page, "X-A: b\r\n\tc\r\n"), 400},
        {"a NUL in the request line", line + std::string(1, '\0') + "x HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        // Past the target limit with many pairs, each of which the engine keeps apart.
        {"4,107 bytes in about 600 pairs", getRequest(targetOfPairs(4107, "ab=cde&")), 414},
        {"4,097 bytes in the shortest pairs", getRequest(targetOfPairs(4097, "a&")), 414},
    };
    for (const RawCase& c : cases) {
        const int socket = connectTo(server.port());
        ASSERT_TRUE(sendAll(socket, c.request)) << c.what;
        const HttpResponse response = readResponse(socket);
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.header("Connection"), "close") << c.what;
        EXPECT_TRUE(closedByServer(socket)) << c.what << ": a second reply came";
        ::close(socket);
    }
    // The count of 0 shows the hidden add behind the first case never ran.
    EXPECT_EQ(storedScores(), 0) << "a hidden add was stored";
}

// Bots from many addresses: registrations are counted per network (/24 here)
// and in total, each a burst of its per-minute limit.
TEST_F(ServerDefenceLimits, RegistrationsAreLimitedPerNetworkAndInTotal)
{
    // Three registrations per network, five in total per minute, and a rate limit high enough to
    // stay out of the way.
    writeFile(folder / "server.conf", "signups_per_network = 3\nsignups_per_minute = 5\nrate_limit = 1000\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    unsigned salt = 0;
    const auto signUp = [&](const char* from) {
        ++salt;
        // A distinct mail and name on each call, so no registration is refused as a duplicate.
        const std::string command = "cmd=register&mail=p" + std::to_string(salt) + "@example.org&name=P" + std::to_string(salt);
        return exchange(server.port(), getRequest(queryTarget(packageOf(command, salt))), from).status;
    };
    std::vector<int> statuses;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.1.2", "127.0.1.3", "127.0.2.2"})
        statuses.push_back(signUp(from));
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 200, 200, 429}));
    std::string message;
    auto store = JX::SqliteScoreStore::open(database, message);
    int64_t scores = -1;
    int64_t players = -1;
    ASSERT_TRUE(store && store->count(scores, players)) << message;
    // Only the five accepted registrations became players.
    EXPECT_EQ(players, 5);
}

TEST_F(ServerDefenceLimits, OnlyTheConfiguredBoardsTakeScores)
{
    writeFile(folder / "server.conf", "boards = DORUREVARAR, CASH\n");
    // Without a board list, DORUREVARAR and CHALLENGE10 take scores and CASH does not; with the
    // list, CHALLENGE10 is refused and CASH accepted.
    for (const bool configured : {false, true}) {
        std::vector<std::string> arguments = {"--database", database};
        if (configured)
            arguments.insert(arguments.end(), {"--config", folder / "server.conf"});
        ServerProcess server(arguments);
        ASSERT_GT(server.port(), 0) << server.firstLine();
        // Ann is registered only once, in the shared database, so the second server already knows
        // her.
        if (!configured) // the second server shares the database
            registerAnn(server);
        const std::string add = "cmd=add&score=5&mail=ann@example.org&leaderboard=";
        EXPECT_EQ(httpGet(server.port(), queryTarget(packageOf(add + "DORUREVARAR", 10 + configured))).status, 200);
        EXPECT_EQ(httpGet(server.port(), queryTarget(packageOf(add + "CHALLENGE10", 20 + configured))).status,
            configured ? 400 : 200);
        EXPECT_EQ(httpGet(server.port(), queryTarget(packageOf(add + "CASH", 30 + configured))).status,
            configured ? 200 : 400);
        // A show for a board outside either set is 404 in both runs.
        EXPECT_EQ(httpGet(server.port(), "/ostrelscores.php?cmd=show&leaderboard=bots").status, 404);
    }
    // Two adds accepted in each run: 2 + 2 = 4.
    EXPECT_EQ(storedScores(), 4);
}

TEST_F(ServerDefenceLimits, OnlyGetRunsCommands)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    registerAnn(server);
    // Each method carries an add target, which must be refused with 405 and Allow: GET and must
    // not run.
    for (const char* method : {"HEAD", "POST", "PUT", "DELETE"}) {
        const int socket = connectTo(server.port());
        ASSERT_TRUE(sendAll(socket, std::string(method) + " " + addTarget(3) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        // readResponse is told when the method is HEAD, because that reply carries no body.
        const HttpResponse response = readResponse(socket, std::string(method) == "HEAD");
        EXPECT_EQ(response.status, 405) << method;
        EXPECT_EQ(response.header("Allow"), "GET") << method;
        ::close(socket);
    }
    EXPECT_EQ(storedScores(), 0);
}

TEST_F(ServerDefenceLimits, RangesAreIgnored)
{
    ServerProcess server({"--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const HttpResponse whole = httpGet(server.port(), page);
    // 1500 single-byte ranges: bytes=0-0,1-1,…,1499-1499.
    std::string ranges = "Range: bytes=0-0";
    for (int i = 1; i < 1500; ++i)
        ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    const HttpResponse ranged = exchange(server.port(), getRequest(page, ranges + "\r\n"));
    // The whole body must come back with 200, not a partial or multipart reply.
    EXPECT_EQ(ranged.status, 200);
    EXPECT_EQ(ranged.body, whole.body);
    EXPECT_EQ(ranged.header("Content-Type").find("multipart"), std::string::npos);
}

TEST_F(ServerDefenceLimits, AFileSizeLimitIsAStorageFailureThatEndsWhenSpaceReturns)
{
    // The second argument sets a 256 KiB file-size limit on the server, the same limit prlimit
    // raises below.
    ServerProcess server({"--database", database, "--rate-limit", "100000"}, 256 * 1024);
    ASSERT_GT(server.port(), 0) << server.firstLine();
    registerAnn(server);
    int status = 200;
    unsigned salt = 100;
    // Adds go on until the first non-200, or at most 400 times.
    for (int i = 0; i < 400 && status == 200; ++i)
        status = httpGet(server.port(), addTarget(++salt)).status;
    EXPECT_EQ(status, 503) << "the file-size limit was never reached";
    EXPECT_EQ(httpGet(server.port(), page).status, 200) << "the server did not survive the limit";
    // Reads still work while writes fail, for the all-time range and a moving one.
    EXPECT_EQ(httpGet(server.port(), page + "&timerange=2").status, 200) << "a moving range is still read";
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    rlimit current{};
    // Reads the server's current soft and hard limits on file size.
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_FSIZE, nullptr, &current), 0);
    const rlimit raised{current.rlim_max, current.rlim_max};
    // The soft limit is raised to the hard one, or both are made unlimited when the hard one is,
    // so that writes can succeed again.
    ASSERT_EQ(prlimit(server.pid(), RLIMIT_FSIZE, current.rlim_max == RLIM_INFINITY ? &unlimited : &raised, nullptr), 0);
    EXPECT_EQ(httpGet(server.port(), addTarget(++salt)).status, 200) << "the server did not recover";
}

TEST_F(ServerDefenceLimits, ConnectionsOverTheAddressLimitAreAnswered503)
{
    // At most two connections from one address.
    writeFile(folder / "server.conf", "connections_per_address = 2\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const int first = connectTo(server.port(), "127.0.0.5");
    const int second = connectTo(server.port(), "127.0.0.5");
    // A reply on each shows the server has counted both; they stay open (keep-alive).
    for (const int socket : {first, second}) {
        ASSERT_GE(socket, 0);
        ASSERT_TRUE(sendAll(socket, getRequest(page)));
        ASSERT_EQ(readResponse(socket).status, 200);
    }
    // The third connection from the same address gets 503 with Retry-After: 1.
    const HttpResponse third = exchange(server.port(), getRequest(page), "127.0.0.5");
    EXPECT_EQ(third.status, 503);
    EXPECT_EQ(third.header("Retry-After"), "1");
    // The limit applies only to 127.0.0.5.
    EXPECT_EQ(httpGet(server.port(), page).status, 200) << "another address was limited too";
    ::close(first);
    ::close(second);
}

TEST_F(ServerDefenceLimits, AClientThatClosesInTheMiddleOfARequestLeavesNoConnectionOpen)
{
    // Only the close itself can end these connections: the time-outs are far
    // off, and so are the limits (over one, the guard counts live connections only).
    writeFile(folder / "server.conf",
        "io_timeout = 60\nrequest_timeout = 60\nconnections_per_address = 1000\nconnections_per_network = 1000\n");
    // Port 0 lets the metrics listener take any free port, which is then read from the server log.
    ServerProcess server({"--config", folder / "server.conf", "--database", database, "--metrics-listen", "127.0.0.1:0"},
        RLIM_INFINITY, folder / "server.log");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const std::string log = readFile(folder / "server.log");
    const int metricsPort = metricsPortInLog(log);
    ASSERT_GT(metricsPort, 0) << log;
    // Some closes come before the engine has read the bytes, some after.
    for (int i = 0; i < 40; ++i) {
        const int socket = connectTo(server.port());
        ASSERT_GE(socket, 0);
        // Headers without the closing blank line, then a close at once.
        ASSERT_TRUE(sendAll(socket, "GET " + page + " HTTP/1.1\r\nHost: x\r\n"));
        ::close(socket);
    }
    // The server notices the closes at once; the wait only bounds a failing run.
    const std::regex openConnections("\ntolvik_open_connections ([0-9]+)\n");
    std::string open;
    // Polls every 20 ms for up to 100 tries, about 2 seconds.
    for (int tries = 0; tries < 100 && open != "0"; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string metrics = httpGet(metricsPort, "/metrics").body;
        std::smatch found;
        open = std::regex_search(metrics, found, openConnections) ? found[1].str() : "none";
    }
    EXPECT_EQ(open, "0");
}

TEST_F(ServerDefenceLimits, ConnectionsOverTheNetworkLimitAreAnswered503)
{
    // Three connections of 127.0.7.0/24 are held; a fourth address of that
    // network is refused, one of another network is not, unless the networks are larger.
    const struct {
        const char* prefix;
        int otherNetworkStatus;
    } cases[] = {{"24", 200}, {"16", 503}};
    for (const auto& c : cases) {
        writeFile(folder / "server.conf",
            std::string("connections_per_network = 3\nipv4_prefix = ") + c.prefix + "\n");
        ServerProcess server({"--config", folder / "server.conf", "--database", database});
        ASSERT_GT(server.port(), 0) << server.firstLine();
        std::vector<int> held;
        for (const char* from : {"127.0.7.1", "127.0.7.2", "127.0.7.3"}) {
            held.push_back(connectTo(server.port(), from));
            // A 200 reply shows the server has counted the connection, which stays open.
            ASSERT_TRUE(sendAll(held.back(), getRequest(page)));
            ASSERT_EQ(readResponse(held.back()).status, 200) << from;
        }
        EXPECT_EQ(exchange(server.port(), getRequest(page), "127.0.7.4").status, 503) << "/" << c.prefix;
        EXPECT_EQ(exchange(server.port(), getRequest(page), "127.0.8.1").status, c.otherNetworkStatus) << "/" << c.prefix;
        for (const int socket : held)
            ::close(socket);
    }
}

TEST_F(ServerDefenceLimits, AFullServerShedsTheConnectionThatHasSentTheLeastForLongest)
{
    // A 3-connection cap with timeouts far off, so only shedding can free a slot for a newcomer.
    writeFile(folder / "server.conf", "max_connections = 3\nio_timeout = 60\nrequest_timeout = 60\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database, "--threads", "1"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // The server is full with a kept-alive client that has sent a whole
    // request, one that has sent nothing and one that has sent a little.
    const int kept = connectTo(server.port(), "127.0.0.11");
    ASSERT_TRUE(sendAll(kept, getRequest(page)));
    ASSERT_EQ(readResponse(kept).status, 200);
    const int silent = connectTo(server.port(), "127.0.0.12");
    const int trickling = connectTo(server.port(), "127.0.0.13");
    ASSERT_TRUE(sendAll(trickling, "GET /ostrel"));
    // Their times open grow far beyond the moments between their openings.
    std::this_thread::sleep_for(200ms);

    // The fourth connection overfills the server; the one that sent nothing must be closed to make
    // room.
    const int first = connectTo(server.port(), "127.0.0.14");
    ASSERT_TRUE(sendAll(first, getRequest(page)));
    EXPECT_EQ(readResponse(first).status, 200) << "a full server refused a new client";
    EXPECT_TRUE(closedByServer(silent)) << "the connection that sent nothing was kept";
    // The fifth must push out the trickling one, which sent only 11 bytes.
    EXPECT_EQ(exchange(server.port(), getRequest(page), "127.0.0.15").status, 200) << "the server did not shed again";
    EXPECT_TRUE(closedByServer(trickling)) << "the connection that sent a little was kept";
    // The kept-alive client that sent a whole request is still served.
    ASSERT_TRUE(sendAll(kept, getRequest(page)));
    EXPECT_EQ(readResponse(kept).status, 200) << "the client that sent a whole request was shed";
    for (const int socket : {kept, silent, trickling, first})
        ::close(socket);
}

// Holds connections from address, each with a request begun and never
// finished, opening a new one whenever the server closes one, until done;
// counts every connection it opened.
void holdSlowConnections(int port, const std::string& address, int connections, std::atomic<int>& opened,
    const std::atomic<bool>& done)
{
    // opened counts only connections on which the partial request was sent.
    const auto openOne = [&] {
        const int socket = connectTo(port, address.c_str());
        if (socket >= 0 && sendAll(socket, "GET /ostrelscores.php?cmd=sh"))
            ++opened;
        return socket;
    };
    // Slots start at -1, so the first pass opens every connection.
    std::vector<int> held(static_cast<size_t>(connections), -1);
    while (!done) {
        for (int& socket : held) {
            char byte = 0;
            // A non-blocking recv failing with EAGAIN or EWOULDBLOCK means still open with nothing
            // received; a close, any data or another error gets the socket replaced.
            if (socket >= 0 && ::recv(socket, &byte, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            if (socket >= 0)
                ::close(socket);
            socket = openOne();
        }
        std::this_thread::sleep_for(20ms);
    }
    for (const int socket : held)
        if (socket >= 0)
            ::close(socket);
}

TEST_F(ServerDefenceLimits, SlowConnectionsFromManyNetworksFillingTheServerLeaveRoomForANormalClient)
{
    // 15 addresses, each in a network of its own and under its address limit,
    // hold 60 slow connections against a limit of 40; no deadline frees one.
    writeFile(folder / "server.conf", "max_connections = 40\nio_timeout = 60\nrequest_timeout = 60\n");
    ServerProcess server(
        {"--config", folder / "server.conf", "--database", database, "--threads", "4", "--rate-limit", "100000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    std::atomic<bool> done{false};
    std::atomic<int> opened{0};
    std::vector<std::thread> attackers;
    // 15 threads × 4 connections = 60, each address 127.30.i.1 in its own /24.
    for (int i = 0; i < 15; ++i)
        attackers.emplace_back(
            holdSlowConnections, server.port(), "127.30." + std::to_string(i) + ".1", 4, std::ref(opened), std::cref(done));
    // Waits up to 10 s for the 60 connections to be opened.
    for (int i = 0; i < 1000 && opened < 60; ++i)
        std::this_thread::sleep_for(10ms);

    int answered = 0;
    for (int i = 0; i < 20; ++i)
        answered += httpGet(server.port(), page).status == 200;
    done = true;
    for (std::thread& attacker : attackers)
        attacker.join();
    // opened also counts reopened connections, so reaching 60 shows the attack kept pressing
    // against the limit.
    EXPECT_GE(opened, 60) << "the attack did not fill the server";
    EXPECT_EQ(answered, 20);
}

TEST_F(ServerDefenceLimits, KeepAliveIsAdvertisedAsItIsKept)
{
    // The 1-second idle timeout is what the Keep-Alive header must advertise.
    writeFile(folder / "server.conf", "io_timeout = 1\nrequest_timeout = 10\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const int socket = connectTo(server.port());
    ASSERT_TRUE(sendAll(socket, getRequest(page)));
    const HttpResponse first = readResponse(socket);
    EXPECT_EQ(first.header("Keep-Alive"), "timeout=1");
    // 300 ms of idling stays inside the advertised second.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(sendAll(socket, getRequest(page)));
    EXPECT_EQ(readResponse(socket).status, 200) << "closed before the advertised time";
    const auto idleSince = std::chrono::steady_clock::now();
    EXPECT_TRUE(closedByServer(socket));
    // The server must close the idle connection within 5 s.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - idleSince).count(), 5.0)
        << "kept long past the advertised time";
    ::close(socket);
    // A connection the server closes after the reply promises nothing.
    EXPECT_EQ(exchange(server.port(), "GET " + page + " HTTP/1.0\r\n\r\n").header("Keep-Alive"), "");
    // The same holds when the client asks for Connection: close.
    EXPECT_EQ(exchange(server.port(), getRequest(page, "Connection: close\r\n")).header("Keep-Alive"), "");
}

// Requests from 127.0.0.1 on behalf of clients 198.51.100.1 and .2, two each,
// under a limit of two requests per address; the statuses in order.
std::vector<int> forwardedRequests(const std::vector<std::string>& arguments)
{
    // The server is started without checking its port; a failed start shows up in the statuses.
    ServerProcess server(arguments);
    std::vector<int> statuses;
    // The order alternates between clients, so each one's second request is the third or fourth
    // overall.
    for (const char* client : {"198.51.100.1", "198.51.100.2", "198.51.100.1", "198.51.100.2"})
        statuses.push_back(exchange(server.port(),
            getRequest("/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR", std::string("X-Forwarded-For: ") + client + "\r\n"))
                .status);
    return statuses;
}

TEST_F(ServerDefenceLimits, ATrustedProxyNamesItsClientsAndOthersCannot)
{
    // 0.01 per second × 200 s gives each address a burst of 2 and a refill of one per 100 s.
    writeFile(folder / "server.conf", "rate_limit = 0.01\nburst_seconds = 200\n");
    const std::vector<std::string> common = {"--config", folder / "server.conf", "--database", database};
    std::vector<std::string> trusted = common;
    trusted.insert(trusted.end(), {"--trusted-proxy", "127.0.0.9,127.0.0.1"});
    std::vector<std::string> other = common;
    other.insert(other.end(), {"--trusted-proxy", "127.0.0.9"});
    EXPECT_EQ(forwardedRequests(trusted), (std::vector<int>{200, 200, 200, 200})) << "each client has its own limit";
    EXPECT_EQ(forwardedRequests(other), (std::vector<int>{200, 200, 429, 429})) << "an untrusted peer named clients";
}

TEST_F(ServerDefenceLimits, ATrustedProxyHasNoConnectionLimit)
{
    writeFile(folder / "server.conf", "connections_per_address = 1\ntrusted_proxy = 127.0.0.1\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    std::vector<int> held;
    // Four connections held against a per-address limit of 1, all from the trusted proxy.
    for (int i = 0; i < 4; ++i) {
        held.push_back(connectTo(server.port()));
        // Answered, so counted, and still open (keep-alive) while the next one comes.
        ASSERT_TRUE(sendAll(held.back(), getRequest(page)));
        ASSERT_EQ(readResponse(held.back()).status, 200);
    }
    EXPECT_EQ(httpGet(server.port(), page).status, 200);
    for (const int socket : held)
        ::close(socket);
}

// Every refusal must carry status, nosniff, no-store, a CSP with default-src 'none', and an XML
// code element naming the status.
void expectGuardedRefusal(const HttpResponse& response, int status, const char* what)
{
    EXPECT_EQ(response.status, status) << what;
    EXPECT_EQ(response.header("X-Content-Type-Options"), "nosniff") << what;
    EXPECT_EQ(response.header("Cache-Control"), "no-store") << what;
    EXPECT_NE(response.header("Content-Security-Policy").find("default-src 'none'"), std::string::npos) << what;
    if (status != 405) { // a HEAD reply has no body
        EXPECT_NE(response.body.find("<code value=\"" + std::to_string(status) + "\"/>"), std::string::npos)
            << what << ": " << response.body;
    }
}

TEST_F(ServerDefenceLimits, EveryRefusalCarriesTheSecurityHeadersAndAnXmlBody)
{
    // 0.1 per second × 100 s gives a burst of 10 requests.
    writeFile(folder / "server.conf", "rate_limit = 0.1\nburst_seconds = 100\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", database});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const RawCase cases[] = {
        {"no Host in HTTP/1.1", "GET " + page + " HTTP/1.1\r\n\r\n", 400},
        {"bad package", getRequest(queryTarget("AAAA")), 400},
        {"other path", getRequest("/elsewhere"), 404},
        {"HEAD", "HEAD " + page + " HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"body", getRequest(page, "Content-Length: 2\r\n") + "xx", 400},
        {"long target", getRequest(queryTarget(std::string(5000, 'A'))), 414},
        {"101 headers", getRequest(page, numberedHeaders(101)), 431},
    };
    for (const RawCase& c : cases) {
        const int socket = connectTo(server.port());
        ASSERT_TRUE(sendAll(socket, c.request));
        const HttpResponse response = readResponse(socket, c.status == 405);
        ::close(socket);
        expectGuardedRefusal(response, c.status, c.what);
    }
    // Twelve tries pass the burst of 10 even if none of the earlier refusals took a token.
    HttpResponse limited;
    for (int i = 0; i < 12 && limited.status != 429; ++i)
        limited = exchange(server.port(), "GET " + page + " HTTP/1.0\r\n\r\n");
    expectGuardedRefusal(limited, 429, "rate (HTTP/1.0 needs no Host)");
}

} // namespace
