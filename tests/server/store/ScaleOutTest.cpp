// Two server processes on one PostgreSQL database: a score added through
// either shows through the other within a second, on every time range, even
// where the other keeps the board's replies.
#include "PostgresCluster.h"

#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The reply's text of a score, as a fetch shows it.
std::string scoreElement(const std::string& score)
{
    return "<score value=\"" + score + "\"/>";
}

std::string send(const ServerProcess& server, const std::string& command, unsigned salt)
{
    const HttpResponse reply = httpGet(server.port(), queryTarget(packageOf(command, salt)));
    EXPECT_EQ(reply.status, 200) << command << ": " << reply.body;
    return reply.body;
}

TEST(ScaleOut, TwoServersOnOneDatabaseAgreeWithinASecond)
{
    if (!testCluster().running())
        GTEST_SKIP() << "PostgreSQL is not available: " << testCluster().problem();
    const std::string database = testCluster().createDatabase("scale_out");
    const std::vector<std::string> arguments = {"--database", database, "--rate-limit", "100000"};
    ServerProcess first(arguments);
    ServerProcess second(arguments);
    ASSERT_GT(first.port(), 0) << first.firstLine();
    ASSERT_GT(second.port(), 0) << second.firstLine();

    unsigned salt = 1;
    send(first, "cmd=register&mail=ann@example.org&name=Ann", ++salt);
    send(first, "cmd=add&leaderboard=DORUREVARAR&score=100&mail=ann@example.org", ++salt);
    const auto fetch = [&](const ServerProcess& server, int range) {
        return send(server, "cmd=xml&leaderboard=DORUREVARAR&start=1&count=10&mail=ann@example.org&timerange=" + std::to_string(range),
            ++salt);
    };
    // Each server reads (and keeps) every range of the board before the next add.
    for (const ServerProcess* server : {&first, &second})
        for (int range = 1; range <= 3; ++range)
            ASSERT_NE(fetch(*server, range).find(scoreElement("100")), std::string::npos);

    struct Step {
        const ServerProcess& adder;
        const ServerProcess& reader;
        const char* score;
        const char* name;
    };
    const Step steps[] = {{first, second, "2500", "Ann"}, {second, first, "3700", "Ann"}};
    for (const Step& step : steps) {
        send(step.adder, std::string("cmd=add&leaderboard=DORUREVARAR&score=") + step.score + "&mail=ann@example.org", ++salt);
        const auto added = std::chrono::steady_clock::now();
        for (int range = 1; range <= 3; ++range) {
            std::string reply = fetch(step.reader, range);
            while (reply.find(scoreElement(step.score)) == std::string::npos && std::chrono::steady_clock::now() - added < 1s) {
                std::this_thread::sleep_for(10ms);
                reply = fetch(step.reader, range);
            }
            EXPECT_NE(reply.find(scoreElement(step.score)), std::string::npos)
                << "range " << range << " lacks " << step.score << " a second after it was added: " << reply;
        }
    }
    // A new name shows through the other server too.
    send(second, "cmd=register&mail=ann@example.org&name=Anna", ++salt);
    const auto renamed = std::chrono::steady_clock::now();
    std::string reply = fetch(first, 1);
    while (reply.find("Anna") == std::string::npos && std::chrono::steady_clock::now() - renamed < 1s) {
        std::this_thread::sleep_for(10ms);
        reply = fetch(first, 1);
    }
    EXPECT_NE(reply.find("Anna"), std::string::npos) << reply;
}

} // namespace
