// tolvik-server: the online score server of Tolvik. Reads its options, opens
// the score store and serves the score protocol until SIGINT or SIGTERM.
#include "server/ConnectionBudget.h"
#include "server/RequestHandler.h"
#include "server/ServerOptions.h"
#include "server/http/HttpServer.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

bool isPostgres(const std::string& database)
{
    return database.rfind("postgres", 0) == 0 && database.find("://") != std::string::npos;
}

// Waits on a thread of its own for the signals that end the server; they are
// blocked everywhere else, so no worker thread takes them.
std::thread stopOnSignal(JX::HttpServer& server, sigset_t signals)
{
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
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
    if (!store) {
        std::fprintf(stderr, "tolvik-server: %s\n", message.c_str());
        return 1;
    }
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
    JX::HttpServer server(handler, options);
    if (!server.bind(message)) {
        std::fprintf(stderr, "tolvik-server: %s\n", message.c_str());
        return 1;
    }
    // The connection text of PostgreSQL may hold a password, so it is not shown.
    const std::string where = isPostgres(options.database) ? "PostgreSQL" : "SQLite file " + options.database;
    std::printf("tolvik-server: listening on http://%s:%d%s (%s, at most %d connections)\n", options.host.c_str(),
        server.port(), std::string(JX::RequestHandler::scriptPath).c_str(), where.c_str(), options.maxConnections);
    std::fflush(stdout);

    std::thread signalWaiter = stopOnSignal(server, signals);
    server.run();
    signalWaiter.join();
    std::puts("tolvik-server: stopped");
    return 0;
}
