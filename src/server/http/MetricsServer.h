// MetricsServer: serves the server's metrics in the Prometheus text format at
// GET /metrics on an address of its own (kept apart from the public one, so it
// can stay on the loopback). One engine thread; owned by the program.
#pragma once

#include <functional>
#include <string>

struct MHD_Daemon;

namespace JX {

class MetricsServer {
public:
    // render gives the text of every metric at each scrape (from the engine's thread).
    explicit MetricsServer(std::function<std::string()> render);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Listens on host:port (port 0 picks a free one); false with a message when that fails.
    bool start(const std::string& host, int port, std::string& message);
    int port() const { return port_; }

private:
    const std::function<std::string()> render_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

} // namespace JX
