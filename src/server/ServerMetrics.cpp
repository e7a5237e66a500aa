/*
 * Counts requests, latencies and limit hits in relaxed atomics that any thread can bump. render
 * turns them, with the cache and store counts, into Prometheus text: a HELP and a TYPE line per
 * metric, then its samples. commandNames and limitNames give each slot its label by index.
 */
#include "server/ServerMetrics.h"

#include <algorithm>
#include <cstdio>

namespace JX {

namespace {

constexpr std::string_view commandNames[] = {"register", "add", "fetch", "page", "other"};
constexpr std::string_view limitNames[] = {"rate", "connections", "shed"};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void describe(std::string& out, const char* name, const char* type, const char* help)
{
    out += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

void sample(std::string& out, const char* name, const std::string& labels, const std::string& value)
{
    out += name;
    if (!labels.empty())
        out += '{' + labels + '}';
    out += ' ' + value + '\n';
}

} // namespace

ServerMetrics::Command ServerMetrics::commandNamed(std::string_view name)
{
    const auto found = std::find(std::begin(commandNames), std::end(commandNames), name);
    // The cast relies on Command listing its values in the order of commandNames; any unknown name
    // counts as Other.
    return found == std::end(commandNames) ? Command::Other : static_cast<Command>(found - std::begin(commandNames));
}

void ServerMetrics::request(Command command, int status, double seconds)
{
    // Statuses outside the table fall into its end slots: one below lowestStatus is counted in the
    // first slot, one past the last in the last slot.
    const int index = std::clamp(status - lowestStatus, 0, static_cast<int>(statuses) - 1);
    requests_[static_cast<size_t>(command)][static_cast<size_t>(index)].fetch_add(1, std::memory_order_relaxed);
    // lower_bound picks the first bound not below seconds, so a time equal to a bound counts in
    // that bucket, matching Prometheus's le. A time above every bound lands in the slot after
    // them, which is rendered as +Inf.
    const auto bucket = static_cast<size_t>(
        std::lower_bound(latencyBounds.begin(), latencyBounds.end(), seconds) - latencyBounds.begin());
    latency_[bucket].fetch_add(1, std::memory_order_relaxed);
    // A negative time adds nothing to the sum instead of wrapping the unsigned count.
    latencyMicroseconds_.fetch_add(static_cast<uint64_t>(std::max(0.0, seconds) * 1e6), std::memory_order_relaxed);
}

std::string ServerMetrics::render(const CacheCounts& cache, const StoreCounts& store) const
{
    std::string out;
    describe(out, "tolvik_requests_total", "counter", "Requests answered, by command and HTTP status.");
    // Command and status pairs that never occurred are left out.
    for (size_t command = 0; command < commands; ++command)
        for (size_t status = 0; status < statuses; ++status)
            if (const uint64_t count = requests_[command][status].load(std::memory_order_relaxed))
                sample(out, "tolvik_requests_total",
                    "command=\"" + std::string(commandNames[command]) + "\",status=\""
                        + std::to_string(status + lowestStatus) + '"',
                    std::to_string(count));

    describe(out, "tolvik_request_duration_seconds", "histogram", "Time from a complete request to its reply.");
    uint64_t cumulative = 0;
    // Prometheus buckets are cumulative, so each holds every request up to its bound, and the last
    // equals the total count.
    for (size_t bucket = 0; bucket < latency_.size(); ++bucket) {
        cumulative += latency_[bucket].load(std::memory_order_relaxed);
        const std::string bound = bucket < latencyBounds.size() ? number(latencyBounds[bucket]) : "+Inf";
        sample(out, "tolvik_request_duration_seconds_bucket", "le=\"" + bound + '"', std::to_string(cumulative));
    }
    // The sum is kept in whole microseconds and turned back into seconds here.
    sample(out, "tolvik_request_duration_seconds_sum", "",
        number(static_cast<double>(latencyMicroseconds_.load(std::memory_order_relaxed)) / 1e6));
    sample(out, "tolvik_request_duration_seconds_count", "", std::to_string(cumulative));

    describe(out, "tolvik_open_connections", "gauge", "Client connections open now.");
    sample(out, "tolvik_open_connections", "", std::to_string(openConnections_.load(std::memory_order_relaxed)));

    describe(out, "tolvik_limits_hit_total", "counter", "Requests or connections refused by a limit, by limit.");
    // Each label comes from limitNames at the same index as the count in limits_.
    for (size_t limit = 0; limit < limits_.size(); ++limit)
        sample(out, "tolvik_limits_hit_total", "limit=\"" + std::string(limitNames[limit]) + '"',
            std::to_string(limits_[limit].load(std::memory_order_relaxed)));

    describe(out, "tolvik_cache_hits_total", "counter", "Fetches and pages answered from the reply cache.");
    sample(out, "tolvik_cache_hits_total", "", std::to_string(cache.hits));
    describe(out, "tolvik_cache_misses_total", "counter", "Fetches and pages read from the store.");
    sample(out, "tolvik_cache_misses_total", "", std::to_string(cache.misses));
    describe(out, "tolvik_db_pool_waits_total", "counter", "Times a request waited for a database connection.");
    sample(out, "tolvik_db_pool_waits_total", "", std::to_string(store.poolWaits));
    describe(out, "tolvik_store_errors_total", "counter", "Database operations that failed.");
    sample(out, "tolvik_store_errors_total", "", std::to_string(store.errors));
    return out;
}

} // namespace JX
