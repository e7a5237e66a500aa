// ServerLog: the server's events, one line each on stderr (journald takes it
// under the service), in a stable "event=NAME key=value ..." form. Values with
// spaces, quotes or equals signs are quoted. LimitLog summarises the limits
// clients hit, per address prefix and limit, in at most one line a minute.
// Any thread: each line goes out in one write.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace JX {

class LogLine {
public:
    explicit LogLine(std::string_view event);
    LogLine& add(std::string_view key, std::string_view value);
    LogLine& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    LogLine& add(std::string_view key, int64_t value);
    LogLine& add(std::string_view key, int value) { return add(key, int64_t{value}); }
    LogLine& add(std::string_view key, double value);
    const std::string& text() const { return text_; }
    // Writes the line with its newline to stderr.
    void write() const;

private:
    std::string text_;
};

// The network of an address a limit is summarised for: /24 of IPv4, /64 of IPv6.
std::string addressPrefix(const std::string& address);

class LimitLog {
public:
    // Seconds between two lines of one limit and prefix.
    static constexpr double intervalSeconds = 60.0;
    // Prefixes remembered at most; beyond, the tallies start again.
    static constexpr size_t maxPrefixes = 4096;

    // Notes that address hit limit at now (seconds); writes "event=limit" with
    // the hits since the previous line when that line is old enough.
    void hit(std::string_view limit, const std::string& address, double now);

private:
    struct Tally {
        double loggedAt = 0;
        int64_t hits = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Tally> tallies_;
};

} // namespace JX
