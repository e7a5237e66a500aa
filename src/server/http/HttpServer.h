// HttpServer: the score server's HTTP front end on libmicrohttpd. The engine's
// poll thread pool reads requests without a thread per connection, bounds
// each connection's memory, idle time and the number of connections; this
// front end adds a deadline per request, limits of connections per address and
// per network, sheds the slowest connection when full, a request rate per
// address, refuses what the protocol has no use for (bodies, methods
// other than GET, oversized headers) and hands each GET to the request handler.
// Every reply is counted in the metrics; the notable ones (5xx, limits hit,
// slow replies, or all with the access log) are logged.
// Owned by the program; run() blocks the calling thread, stop() may come from any.
#pragma once

#include "server/RequestHandler.h"
#include "server/ServerMetrics.h"
#include "server/ServerOptions.h"

#include <memory>
#include <string>

namespace JX {

class HttpServer {
public:
    HttpServer(const RequestHandler& handler, const ServerOptions& options, ServerMetrics& metrics);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket and starts the engine; false with a message when that fails.
    bool bind(std::string& message);
    // The bound port (useful with port 0).
    int port() const;
    // Serves until stop(), then closes every connection.
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace JX
