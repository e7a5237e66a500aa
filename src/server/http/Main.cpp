// tolvik-server: the online score server of Tolvik. Reads its options, opens
// the score store and serves the score protocol until SIGINT or SIGTERM.
#include "server/ConnectionBudget.h"
// Logs its events on stderr; under systemd it reports readiness, liveness and
// its stop (Type=notify).
#include "server/RequestHandler.h"
#include "server/ServerLog.h"
#include "server/ServerMetrics.h"
#include "server/ServerOptions.h"
#include "server/http/HttpServer.h"
#include "server/http/MetricsServer.h"

#include <systemd/sd-daemon.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

bool isPostgres(const std::string& database)
{
    return database.rfind("postgres", 0) == 0 && database.find("://") != std::string::npos;
}

std::string addressOf(const std::string& host, int port)
{
    return (host.find(':') == std::string::npos ? host : "[" + host + "]") + ":" + std::to_string(port);
}

// Pings systemd's watchdog at half its interval until stopped, when the
// service has one.
class Watchdog {
public:
    Watchdog()
    {
        uint64_t microseconds = 0;
        if (sd_watchdog_enabled(0, &microseconds) > 0)
            thread_ = std::thread([this, interval = std::chrono::microseconds(microseconds / 2)] { ping(interval); });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void ping(std::chrono::microseconds interval)
    {
        std::unique_lock lock(mutex_);
        do
            sd_notify(0, "WATCHDOG=1");
        while (!stopped_.wait_for(lock, interval, [this] { return stopping_; }));
    }

    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};

// Waits on a thread of its own for the signals that end the server; they are
// blocked everywhere else, so no worker thread takes them.
std::thread stopOnSignal(JX::HttpServer& server, sigset_t signals)
{
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        sd_notify(0, "STOPPING=1");
        JX::LogLine("stopping").add("signal", sigabbrev_np(received)).write();
        server.stop();
    });
}

// The names separated by commas, as the "boards" setting takes them.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// The effective configuration, without the query key or the PostgreSQL connection text (it may hold a password).
void logStart(const JX::ServerOptions& options, int port, int metricsPort)
{
    JX::LogLine line("start");
    line.add("listen", addressOf(options.host, port));
    if (isPostgres(options.database))
        line.add("database", "postgresql");
    else
        line.add("database", "sqlite").add("file", options.database);
    line.add("threads", options.threads)
        .add("db_connections", options.databaseConnections)
        .add("rate_limit", options.rateLimit)
        .add("burst_seconds", options.burstSeconds)
        .add("io_timeout", options.ioTimeoutSeconds)
        .add("request_timeout", options.requestTimeoutSeconds)
        .add("connections_per_address", options.connectionsPerAddress)
        .add("connections_per_network", options.connectionsPerNetwork)
        .add("max_connections", options.maxConnections)
        .add("trusted_proxies", options.trustedProxies.empty() ? "none" : "set")
        .add("boards", joined(options.protocol.boards))
        .add("signups_per_network", options.protocol.signUps.perNetwork)
        .add("signups_per_minute", options.protocol.signUps.total)
        .add("ipv4_prefix", options.protocol.signUps.prefix.ipv4)
        .add("ipv6_prefix", options.protocol.signUps.prefix.ipv6)
        .add("metrics_listen", options.metricsHost.empty() ? "off" : addressOf(options.metricsHost, metricsPort))
        .add("access_log", options.accessLog ? "yes" : "no")
        .add("slow_request_ms", options.slowRequestMs)
        .write();
}

int failed(const std::string& message)
{
    std::fprintf(stderr, "tolvik-server: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    JX::ServerOptions options;
    std::string message;
    switch (JX::parseServerOptions(argc, argv, options, message)) {
    case JX::OptionsResult::Help:
        std::fputs(message.c_str(), stdout);
        return 0;
    case JX::OptionsResult::Error:
        std::fprintf(stderr, "tolvik-server: %s\n\n%s", message.c_str(), JX::serverUsage());
        return 2;
    case JX::OptionsResult::Run: break;
    }

    auto store = JX::openScoreStore(options.database, message, options.databaseConnections);
    if (!store)
        return failed(message);
    store->onError([](std::string_view operation, std::string_view error) {
        JX::LogLine("store_error").add("operation", operation).add("error", error).write();
    });
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes the database's writes fail (503) instead of ending the server.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each connection holds a descriptor: the open-file limit is raised as far as it goes.
    const int sizedConnections = JX::processConnectionLimit(options.databaseConnections);
    if (options.maxConnections == 0)
        options.maxConnections = sizedConnections;

    const JX::RequestHandler handler(*store, options.key, options.protocol);
    JX::ServerMetrics metrics;
    JX::HttpServer server(handler, options, metrics);
    if (!server.bind(message))
        return failed(message);
    JX::MetricsServer metricsServer([&] { return metrics.render(handler.cacheCounts(), store->counts()); });
    if (!options.metricsHost.empty() && !metricsServer.start(options.metricsHost, options.metricsPort, message))
        return failed(message);
    // Logged first: once standard output names the port, the log holds the start.
    logStart(options, server.port(), metricsServer.port());
    // The connection text of PostgreSQL may hold a password, so it is not shown.
    const std::string where = isPostgres(options.database) ? "PostgreSQL" : "SQLite file " + options.database;
    std::printf("tolvik-server: listening on http://%s:%d%s (%s, at most %d connections)\n", options.host.c_str(),
        server.port(), std::string(JX::RequestHandler::scriptPath).c_str(), where.c_str(), options.maxConnections);
    std::fflush(stdout);
    sd_notify(0, "READY=1");

    std::thread signalWaiter = stopOnSignal(server, signals);
    {
        const Watchdog watchdog;
        server.run();
    }
    signalWaiter.join();
    JX::LogLine("stop").write();
    std::puts("tolvik-server: stopped");
    return 0;
}
