// HttpServer: the score server's HTTP front end on cpp-httplib and its thread
// pool. It limits sizes, times and the rate per address, hands each GET to the
// request handler and turns anything thrown inside the library into a 500.
// Owned by the program; run() blocks the calling thread, stop() may come from any.
#pragma once

#include "server/RequestHandler.h"
#include "server/ServerOptions.h"

#include <memory>
#include <string>

namespace JX {

class HttpServer {
public:
    HttpServer(const RequestHandler& handler, const ServerOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket; false with a message when that fails.
    bool bind(std::string& message);
    // The bound port (useful with port 0).
    int port() const;
    // Serves until stop(); false when serving failed.
    bool run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace JX
