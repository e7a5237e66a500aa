// The server under abuse: floods of malformed requests, clients that send
// slowly or never finish, and one address asking too often, while good
// requests keep being answered.
#include "HttpClient.h"
#include "ServerProcess.h"

#include "../data/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string slowRequest = "GET /ostrelscores.php?cmd=show&leaderboard=casino HTTP/1.1\r\nHost: x\r\n\r\n";

// Sends a request one byte at a time on an open connection; the number of
// bytes the server took before it closed the connection.
size_t trickle(int socket, const std::atomic<bool>& done)
{
    size_t sent = 0;
    while (!done && sent < slowRequest.size() && ::send(socket, &slowRequest[sent], 1, MSG_NOSIGNAL) == 1) {
        ++sent;
        std::this_thread::sleep_for(200ms);
        char byte = 0;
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
        if (socket < 0)
            return;
        trickle(socket, done);
        ::close(socket);
    }
}

// Sends raw malformed bytes or malformed protocol requests.
void floodClient(int port, int requests, int seed)
{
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
    for (int i = 0; i < 12; ++i)
        attackers.emplace_back(slowClient, server.port(), std::cref(done));
    for (int i = 0; i < 4; ++i)
        attackers.emplace_back(floodClient, server.port(), 1000, i);

    const std::string fetch = queryTarget(packageOf("cmd=xml&leaderboard=casino&start=1&count=25&timerange=1&mail=a@b.org", 9));
    int answered = 0;
    for (int i = 0; i < 40; ++i) {
        if (httpGet(server.port(), fetch).status == 200)
            ++answered;
        std::this_thread::sleep_for(20ms);
    }
    done = true;
    for (std::thread& attacker : attackers)
        attacker.join();
    EXPECT_EQ(answered, 40);
    EXPECT_EQ(server.stop(), 0) << "the server did not stop cleanly";
}

TEST(ServerDefence, AClientThatTricklesItsRequestIsCutOff)
{
    TempFolder folder;
    writeFile(folder / "server.conf", "request_timeout = 1\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const int socket = connectTo(server.port(), "127.0.0.2");
    ASSERT_GE(socket, 0);
    const std::atomic<bool> done{false};
    EXPECT_LT(trickle(socket, done), slowRequest.size()) << "the whole request went through";
    ::close(socket);
}

TEST(ServerDefence, OneAddressIsLimitedByTheConfiguredRate)
{
    TempFolder folder;
    writeFile(folder / "server.conf", "# a slow limit\nrate_limit = 0.5\nburst_seconds = 6\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    int accepted = 0;
    int limited = 0;
    for (int i = 0; i < 10; ++i) {
        const int status = httpGet(server.port(), "/ostrelscores.php?cmd=show&leaderboard=casino").status;
        accepted += status == 200;
        limited += status == 429;
    }
    // A burst of 0.5 × 6 = 3 requests, then refusals (refill is far slower than the loop).
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(limited, 7);
}

} // namespace
