/*
 * Tests the blocking HTTP client. Open sends a GET and returns true once a successful reply's
 * headers arrive; ReadAll reads the body into a buffer that grows by a fixed rule; Body hands the
 * body back only when it arrived whole. Against TestHttpServer handlers, the tests check the
 * request line and headers, redirects and buffer growth. They also check that garbage, error
 * statuses, redirect loops or redirects to files, cut or endless bodies, silent or trickling
 * servers and refused ports all end with Open false or ReadAll 0 and an empty body.
 */
#include "support/TestHttpServer.h"

#include "online/WebAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using JX::WebAccess;

namespace {

// Short limits, so that the cases that wait cost a second, not the game's four.
WebAccess::Limits quickLimits()
{
    WebAccess::Limits limits;
    limits.connectMilliseconds = 1000;
    limits.receiveMilliseconds = 1000;
    limits.totalMilliseconds = 3000;
    return limits;
}

// Streams a body of the size given, with or without announcing its length, until the client goes.
TestHttpServer::Handler streaming(size_t size, bool announce)
{
    // With announce set, the head carries Content-Length. Blocks of 64 KiB follow until size is
    // reached or a send fails; 100 MiB takes 1600 blocks.
    return [size, announce](TestHttpServer&, int socket, const std::string&) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (announce)
            head += "Content-Length: " + std::to_string(size) + "\r\n";
        if (!TestHttpServer::sendAll(socket, head + "\r\n"))
            return;
        const std::string block(64 * 1024, 'x');
        for (size_t sent = 0; sent < size; sent += block.size())
            if (!TestHttpServer::sendAll(socket, block))
                return;
    };
}

// An empty or null URL makes Open fail. ReadAll then returns 0, and Body clears whatever the
// target held.
TEST(WebAccess, EmptyUrlFailsWithoutARequest)
{
    WebAccess web;
    EXPECT_FALSE(web.Open(""));
    EXPECT_FALSE(web.Open(nullptr));
    EXPECT_EQ(web.ReadAll(), 0);
    JX::TString body("left over");
    web.Body(body);
    EXPECT_TRUE(body.empty());
}

TEST(WebAccess, ReadsTheWholeBodyAndGrowsByTheRule)
{
    // capacity is the buffer size after reading: none for an empty body, 16384 for 1 or 8192
    // bytes, and 32768 for 20000 bytes.
    struct Case {
        const char* name;
        size_t size;
        size_t capacity;
    } cases[] = {
        {"empty body allocates nothing", 0, 0},
        {"one byte takes the first buffer", 1, 16384},
        {"one chunk exactly", 8192, 16384},
        {"three chunks grow twice", 20000, 32768},
    };
    for (const Case& c : cases) {
        std::string sent(c.size, '\0');
        // The body repeats a to z, so a byte lost or moved at a chunk boundary changes the
        // comparison.
        for (size_t i = 0; i < c.size; ++i)
            sent[i] = static_cast<char>('a' + i % 26);
        TestHttpServer server(TestHttpServer::replying(sent));
        WebAccess web;
        ASSERT_TRUE(web.Open(server.url("/page?x=1").c_str())) << c.name;
        EXPECT_EQ(web.ReadAll(), 1) << c.name;
        EXPECT_EQ(web.bufferCapacity(), c.capacity) << c.name;
        JX::TString body;
        web.Body(body);
        EXPECT_EQ(std::string(body.data(), body.length()), sent) << c.name;
    }
}

TEST(WebAccess, AsksTheServerItselfWithNoCache)
{
    TestHttpServer server(TestHttpServer::replying("ok"));
    WebAccess web;
    ASSERT_TRUE(web.Open(server.url("/ostrelscores.php?package=abc").c_str()));
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // The request line keeps the path and query exactly as given, followed by the user agent and
    // both no-cache headers.
    EXPECT_EQ(request.rfind("GET /ostrelscores.php?package=abc HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Daemon\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Pragma: no-cache\r\n"), std::string::npos) << request;
}

TEST(WebAccess, FollowsARedirectToTheReply)
{
    TestHttpServer server([](TestHttpServer&, int socket, const std::string& request) {
        if (request.rfind("GET /moved ", 0) == 0)
            TestHttpServer::sendAll(socket, "HTTP/1.1 302 Found\r\nLocation: /here\r\nContent-Length: 0\r\n\r\n");
        else
            TestHttpServer::sendAll(socket, TestHttpServer::reply("<r/>"));
    });
    WebAccess web;
    // The 302 to /here is followed, and the final reply's body is read whole.
    ASSERT_TRUE(web.Open(server.url("/moved").c_str()));
    EXPECT_EQ(web.ReadAll(), 1);
}

// Every way a server can fail ends in a clear result: no reply (Open false) or
// a body that did not arrive whole (ReadAll 0), and no body is kept.
TEST(WebAccess, FailsCleanlyOnBrokenServers)
{
    struct Case {
        const char* name;
        TestHttpServer::Handler handler;
        // Whether Open succeeds for this server. In every case ReadAll returns 0 and the body
        // stays empty.
        bool opens;
    } cases[] = {
        {"garbage instead of HTTP",
            [](TestHttpServer&, int socket, const std::string&) {
                // 22 bytes of control and high bytes with no status line.
                TestHttpServer::sendAll(socket, std::string("\x01\x02 no http here\r\n\r\n\xff\xfe", 22));
            },
            false},
        {"a body cut short",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(
                    socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<leaderboard><code value=");
            },
            true},
        {"a server error", TestHttpServer::replying("<code value=\"1\"/>", "500 Internal Server Error"), false},
        {"not found", TestHttpServer::replying("gone", "404 Not Found"), false},
        {"a redirect loop",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(socket, "HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n");
            },
            false},
        {"a redirect to a file",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(
                    socket, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
            },
            false},
        {"100 MB announced", streaming(100u << 20, true), true},
        {"100 MB without a length", streaming(100u << 20, false), true},
        {"headers, then silence",
            [](TestHttpServer& server, int socket, const std::string&) {
                // Sends 3 of the 10 announced body bytes, then holds the connection open, so only
                // a limit can end the read.
                TestHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
                server.hold(socket);
            },
            true},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.handler);
        WebAccess web(quickLimits());
        EXPECT_EQ(web.Open(server.url("/start").c_str()), c.opens) << c.name;
        EXPECT_EQ(web.ReadAll(), 0) << c.name;
        EXPECT_LE(web.bufferCapacity(), quickLimits().maxBodySize + 2 * WebAccess::readChunk) << c.name;
        JX::TString body;
        web.Body(body);
        EXPECT_TRUE(body.empty()) << c.name;
    }
}

// Five bytes every 200 ms keep the connection from going silent long enough for the receive limit,
// so only the 3-second total limit stops ReadAll.
TEST(WebAccess, ATricklingServerIsCutOffByTheTotalLimit)
{
    TestHttpServer server([](TestHttpServer& server, int socket, const std::string&) {
        if (!TestHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
            return;
        // A few bytes a second: never silent for long, never done.
        while (!server.stopping() && TestHttpServer::sendAll(socket, "....."))
            usleep(200 * 1000);
    });
    WebAccess web(quickLimits());
    EXPECT_TRUE(web.Open(server.url("/slow").c_str()));
    EXPECT_EQ(web.ReadAll(), 0);
}

TEST(WebAccess, ARefusedConnectionFails)
{
    const RefusingPort port;
    WebAccess web;
    EXPECT_FALSE(web.Open(("http://" + port.host() + "/ostrelscores.php").c_str()));
    EXPECT_EQ(web.ReadAll(), 0);
}

// The one case that waits for the game's own receive time-out.
TEST(WebAccess, AServerThatNeverAnswersTimesOut)
{
    // Uses the default limits rather than the quick ones, so the receive time-out is the game's
    // own.
    TestHttpServer server([](TestHttpServer& server, int socket, const std::string&) { server.hold(socket); });
    WebAccess web;
    EXPECT_FALSE(web.Open(server.url("/ostrelscores.php").c_str()));
    EXPECT_EQ(web.ReadAll(), 0);
}

TEST(WebAccess, AHostOnThisMachineIsOnline)
{
    EXPECT_TRUE(WebAccess::IsOnline("http://127.0.0.1:8080"));
    // The state is kept for the session.
    EXPECT_TRUE(WebAccess::IsOnline(nullptr));
}

} // namespace
