// The metrics at /metrics, read by the Prometheus client library's own parser
// (Debian's python3-prometheus-client), and the service notifications systemd
// gets under Type=notify.
#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <sys/un.h>

namespace {

// Parses the text with prometheus_client and prints one "name{labels} value" line per sample.
constexpr const char* parseScript = R"(
import sys
from prometheus_client.parser import text_string_to_metric_families
for family in text_string_to_metric_families(open(sys.argv[1]).read()):
    for s in family.samples:
        labels = ",".join("%s=%s" % item for item in sorted(s.labels.items()))
        print("%s{%s} %g" % (s.name, labels, s.value))
)";

// The samples of a metrics text as the parser read them; empty when it refused the text.
std::map<std::string, double> parsedSamples(const TempFolder& folder, const std::string& text)
{
    // The text goes to a file for python3 to read, and 2>&1 folds a parser traceback into out so
    // it shows in the failure.
    writeFile(folder / "metrics.txt", text);
    writeFile(folder / "parse.py", parseScript);
    const std::string command = "/usr/bin/python3 " + (folder / "parse.py") + " " + (folder / "metrics.txt") + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // A failed popen leaves pipe null: the loop is skipped and status becomes -1, which counts as
    // a refusal.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    std::map<std::string, double> samples;
    // Any nonzero exit, such as the parser raising on malformed text, gives an empty map plus a
    // test failure.
    if (status != 0) {
        ADD_FAILURE() << "the parser refused the metrics: " << out;
        return samples;
    }
    std::istringstream lines(out);
    std::string name;
    double value = 0;
    // Each line is one key and one number, for example
    // "tolvik_requests_total{command=add,status=200} 1", stored under the whole key with labels
    // sorted by name; a repeated key keeps its last value.
    while (lines >> name >> value)
        samples[name] = value;
    return samples;
}

TEST(ServerMetrics, TheMetricsParseAndCountWhatHappened)
{
    TempFolder folder;
    // One request a second with eight seconds of burst lets the first requests through and refuses
    // some of the twelve show requests.
    writeFile(folder / "server.conf", "rate_limit = 1\nburst_seconds = 8\n");
    ServerProcess server({"--config", folder / "server.conf", "--database", folder / "scores.sqlite", "--metrics-listen",
                             "127.0.0.1:0"},
        RLIM_INFINITY, folder / "server.log");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const std::string log = readFile(folder / "server.log");
    // The metrics port is read from the server's log, since the metrics listener binds port 0 and
    // the system picks the port.
    const int metricsPort = metricsPortInLog(log);
    ASSERT_GT(metricsPort, 0) << log;

    // The same fetch is built once and sent twice, so the second one can be a cache hit.
    const std::string fetch = queryTarget(packageOf("cmd=xml&leaderboard=DORUREVARAR&start=1&count=10&timerange=1&mail=ann@example.org", 3));
    ASSERT_EQ(httpGet(server.port(), queryTarget(packageOf("cmd=register&mail=ann@example.org&name=Ann", 1))).status, 200);
    ASSERT_EQ(httpGet(server.port(), queryTarget(packageOf("cmd=add&leaderboard=DORUREVARAR&score=5&mail=ann@example.org", 2)))
                  .status,
        200);
    ASSERT_EQ(httpGet(server.port(), fetch).status, 200);
    ASSERT_EQ(httpGet(server.port(), fetch).status, 200);
    int limited = 0;
    for (int i = 0; i < 12; ++i)
        limited += httpGet(server.port(), "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR").status == 429;
    ASSERT_GT(limited, 0);

    const HttpResponse metrics = httpGet(metricsPort, "/metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_NE(metrics.header("Content-Type").find("text/plain; version=0.0.4"), std::string::npos);
    std::map<std::string, double> samples = parsedSamples(folder, metrics.body);
    // Labels come sorted by name from the script, so command always precedes status in these keys.
    EXPECT_EQ(samples["tolvik_requests_total{command=register,status=200}"], 1);
    EXPECT_EQ(samples["tolvik_requests_total{command=add,status=200}"], 1);
    EXPECT_EQ(samples["tolvik_requests_total{command=fetch,status=200}"], 2);
    // The show requests count under command=other, and every refusal must appear both here and as
    // a rate limit hit.
    EXPECT_EQ(samples["tolvik_requests_total{command=other,status=429}"], limited);
    EXPECT_EQ(samples["tolvik_limits_hit_total{limit=rate}"], limited);
    // 4 is the register, the add and the two fetches, and 12 the show requests, answered or
    // refused; the total leaves out the /metrics request itself.
    EXPECT_EQ(samples["tolvik_request_duration_seconds_count{}"], 4 + 12);
    // The +Inf bucket holds every observation, so it equals the count.
    EXPECT_EQ(samples["tolvik_request_duration_seconds_bucket{le=+Inf}"], 4 + 12);
    EXPECT_GE(samples["tolvik_cache_hits_total{}"], 1);
    EXPECT_GE(samples["tolvik_cache_misses_total{}"], 1);
    // Only presence is checked, with count() rather than operator[], since these values vary from
    // run to run.
    EXPECT_EQ(samples.count("tolvik_open_connections{}"), 1u);
    EXPECT_EQ(samples["tolvik_store_errors_total{}"], 0);
    EXPECT_EQ(samples.count("tolvik_db_pool_waits_total{}"), 1u);
    // The metrics listener answers only /metrics.
    EXPECT_EQ(httpGet(metricsPort, "/other").status, 404);
}

TEST(ServerMetrics, NoMetricsAreServedUnlessAsked)
{
    TempFolder folder;
    ServerProcess server({"--database", folder / "scores.sqlite"}, RLIM_INFINITY, folder / "server.log");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    // Without --metrics-listen the start line reports metrics_listen=off.
    EXPECT_NE(readFile(folder / "server.log").find("metrics_listen=off"), std::string::npos);
}

// A datagram socket where a service manager would hear the server, named by NOTIFY_SOCKET while it lives.
class NotifySocket {
public:
    // NOTIFY_SOCKET is set only when bind succeeds, and only processes started afterwards inherit
    // it.
    explicit NotifySocket(const std::string& path)
    {
        socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The value-initialised address already holds zeros, and copying at most sun_path size
        // minus one keeps a terminating zero; a longer path is cut short.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // After 10 seconds with no datagram, recv fails and waitFor gives up.
        const timeval timeout{10, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            setenv("NOTIFY_SOCKET", path.c_str(), 1);
    }
    ~NotifySocket()
    {
        // Unset before closing, so a later server cannot find a path nobody reads.
        unsetenv("NOTIFY_SOCKET");
        ::close(socket_);
    }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    // Reads messages until one holds text; false when none came in time.
    bool waitFor(const std::string& text)
    {
        char message[512];
        // Each recv takes one datagram, cut to 512 bytes; messages without text are consumed, so a
        // later call sees only newer ones, and a timeout or error ends the loop.
        for (ssize_t size; (size = recv(socket_, message, sizeof message, 0)) > 0;)
            if (std::string(message, static_cast<size_t>(size)).find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    int socket_ = -1;
};

TEST(ServerService, ItTellsTheServiceManagerItIsReadyAliveAndStopping)
{
    TempFolder folder;
    NotifySocket manager(folder / "notify");
    // 200000 microseconds is 0.2 s; the variable is set only around the server's start, so it
    // reaches the server but not later tests.
    setenv("WATCHDOG_USEC", "200000", 1);
    ServerProcess server({"--database", folder / "scores.sqlite"}, RLIM_INFINITY, folder / "server.log");
    unsetenv("WATCHDOG_USEC");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    EXPECT_TRUE(manager.waitFor("READY=1"));
    EXPECT_TRUE(manager.waitFor("WATCHDOG=1"));
    // The first WATCHDOG=1 was consumed above, so this needs a further message.
    EXPECT_TRUE(manager.waitFor("WATCHDOG=1")) << "the watchdog is pinged more than once";
    // SIGTERM is sent directly so STOPPING=1 can be awaited before stop() collects the exit
    // status.
    kill(server.pid(), SIGTERM);
    EXPECT_TRUE(manager.waitFor("STOPPING=1"));
    EXPECT_EQ(server.stop(), 0);
}

} // namespace
