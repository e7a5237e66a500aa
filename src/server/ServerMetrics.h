// ServerMetrics: the counters an operator watches, shown in the Prometheus
// text format: requests by command and status, their latency, open
// connections, limits hit, and what the reply cache and the store report.
// Owned by the program; counted from every worker thread (lock-free).
#pragma once

#include "server/ScoreCache.h"
#include "server/ScoreStore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace JX {

class ServerMetrics {
public:
    // The commands a request is counted under; Other is anything not a command or page.
    enum class Command { Register, Add, Fetch, Page, Other, Count };
    // Shed: connections cut to make room for a new one when the server was full.
    enum class Limit { Rate, Connections, Shed, Count };
    // The upper bounds (seconds) of the latency histogram's buckets, before +Inf.
    static constexpr std::array<double, 12> latencyBounds
        = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0, 2.5};

    static Command commandNamed(std::string_view name);

    void request(Command command, int status, double seconds);
    void limitHit(Limit limit) { limits_[static_cast<size_t>(limit)].fetch_add(1, std::memory_order_relaxed); }
    void connectionOpened() { openConnections_.fetch_add(1, std::memory_order_relaxed); }
    void connectionClosed() { openConnections_.fetch_sub(1, std::memory_order_relaxed); }

    // The text format of every metric.
    std::string render(const CacheCounts& cache, const StoreCounts& store) const;

private:
    static constexpr int lowestStatus = 100;
    static constexpr size_t statuses = 500;
    static constexpr size_t commands = static_cast<size_t>(Command::Count);

    std::array<std::array<std::atomic<uint64_t>, statuses>, commands> requests_{};
    std::array<std::atomic<uint64_t>, latencyBounds.size() + 1> latency_{};
    std::atomic<uint64_t> latencyMicroseconds_{0};
    std::array<std::atomic<uint64_t>, static_cast<size_t>(Limit::Count)> limits_{};
    std::atomic<int64_t> openConnections_{0};
};

} // namespace JX
