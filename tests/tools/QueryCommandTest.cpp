// tolvik-tool query as a black box against small servers on 127.0.0.1.
#include "support/TestHttpServer.h"
#include "ToolRun.h"

#include "data/SealKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(QueryCommand, SendsTheCommandAsTheGameDoesAndPrintsTheReply)
{
    // The tool prints the server's reply unchanged on stdout, so it is compared byte for byte.
    const std::string body = "<leaderboard><code value=\"0\"/></leaderboard>\n";
    TestHttpServer server(TestHttpServer::replying(body));
    const char* command = "cmd=register&mail=a@example.org&name=Ann";
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* key;
    } cases[] = {
        {"default key", {"--host", server.host()}, JX::SealKey::defaultQueryKey},
        {"own key", {"--key", "abcdefghijk", "--host", server.host()}, "abcdefghijk"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(command);
        // The false runs the tool without DISPLAY or WAYLAND_DISPLAY, so query works with no
        // display.
        const ToolRun run = runTool("query", arguments, false);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, body) << c.name;
        // The last request the server received is decoded with the key each case expects.
        // rfind(prefix, 0) == 0 is a starts-with test: the command must come first, followed by
        // os=Linux and a salt.
        const std::string sent = commandOfRequest(server.requests().back(), c.key);
        EXPECT_EQ(sent.rfind(std::string(command) + "&os=Linux&salt=", 0), 0u) << c.name << ": " << sent;
    }
}

TEST(QueryCommand, FailedRequestsAndBadArgumentsExitWithOne)
{
    // A refused connection and a server answering 500 must both give the same message, so the
    // tool's output does not tell transport failures and HTTP errors apart.
    const RefusingPort dead;
    TestHttpServer failing(TestHttpServer::replying("no", "500 Internal Server Error"));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {"refused", {"--host", dead.host(), "cmd=xml"},
            "tolvik-tool: query: the request to " + dead.host()
                + " failed (no connection, time-out, refused, or a reply cut short or too large)\n"},
        {"server error", {"--host", failing.host(), "cmd=xml"},
            "tolvik-tool: query: the request to " + failing.host()
                + " failed (no connection, time-out, refused, or a reply cut short or too large)\n"},
        {"no command", {"--host", failing.host()},
            "tolvik-tool: query: give exactly one COMMAND, such as cmd=xml&leaderboard=CASH&timerange=1&mail=M\n"},
        {"bad host", {"--host", "h/x", "cmd=xml"}, "tolvik-tool: query: --host wants HOST or HOST:PORT, not h/x\n"},
        {"unknown option", {"--port", "1", "cmd=xml"}, "tolvik-tool: query: unknown or incomplete option --port\n"},
        {"empty key", {"--key", "", "cmd=xml"}, "tolvik-tool: query: --key must not be empty\n"},
    };
    // Every failure exits with 1, prints exactly its message, and leaves stdout empty.
    for (const auto& c : cases) {
        const ToolRun run = runTool("query", c.arguments, false);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
}

} // namespace
