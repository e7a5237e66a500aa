/*
 * Builds log lines as key=value text, quoting the values that would break that form, and sends
 * each line to stderr in one write. LimitLog counts the hits of each limit and address prefix
 * under a mutex, and writes a line for a key at most every intervalSeconds, outside the lock.
 */
#include "server/ServerLog.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <unistd.h>

namespace JX {

namespace {

bool needsQuotes(std::string_view value)
{
    // An empty value is quoted so the key still shows a value, as key="".
    if (value.empty())
        return true;
    for (const char c : value)
        if (c <= ' ' || c == '"' || c == '=' || c == '\\' || c == 0x7f)
            return true;
    return false;
}

// The value quoted, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view value)
{
    std::string text = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        // Control bytes and DEL become \x and two hex digits; a tab, for instance, is written
        // \x09.
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            text += escape;
        } else
            text += c;
    }
    return text + '"';
}

} // namespace

LogLine::LogLine(std::string_view event)
{
    add("event", event);
}

LogLine& LogLine::add(std::string_view key, std::string_view value)
{
    if (!text_.empty())
        text_ += ' ';
    text_.append(key);
    text_ += '=';
    if (needsQuotes(value))
        text_ += quoted(value);
    else
        text_.append(value);
    return *this;
}

LogLine& LogLine::add(std::string_view key, int64_t value)
{
    return add(key, std::string_view(std::to_string(value)));
}

LogLine& LogLine::add(std::string_view key, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return add(key, std::string_view(text));
}

void LogLine::write() const
{
    const std::string line = text_ + '\n';
    // One write, so lines of several threads never mix; a lost line is not worth a retry.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

std::string addressPrefix(const std::string& address)
{
    unsigned char bytes[16] = {};
    char text[INET6_ADDRSTRLEN] = "";
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) {
        bytes[3] = 0;
        inet_ntop(AF_INET, bytes, text, sizeof text);
        return std::string(text) + "/24";
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        // Keeps the first eight bytes, which are the /64 network.
        std::fill(bytes + 8, bytes + 16, 0);
        inet_ntop(AF_INET6, bytes, text, sizeof text);
        return std::string(text) + "/64";
    }
    // Text that is neither kind of address is returned as it is.
    return address;
}

void LimitLog::hit(std::string_view limit, const std::string& address, double now)
{
    const std::string prefix = addressPrefix(address);
    std::string key(limit);
    key += ' ';
    key += prefix;
    int64_t hits = 0;
    {
        std::lock_guard lock(mutex_);
        if (tallies_.size() >= maxPrefixes && !tallies_.contains(key))
            tallies_.clear(); // prefixes come from clients: forget them rather than grow
        // A new key is logged at once with hits 1, and after that hits add up until
        // intervalSeconds have passed. A hit 30 seconds on is only counted; one 61 seconds on
        // writes hits=2 and starts the tally again.
        auto [found, added] = tallies_.try_emplace(key);
        Tally& tally = found->second;
        ++tally.hits;
        if (!added && now - tally.loggedAt < intervalSeconds)
            return;
        hits = tally.hits;
        tally = {now, 0};
    }
    // Written after the lock is released, so other threads are not held up by the write.
    LogLine("limit").add("limit", limit).add("prefix", prefix).add("hits", hits).write();
}

} // namespace JX
