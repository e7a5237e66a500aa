// RateLimiter: a token bucket per client address, so one address cannot take
// the server's whole capacity. Owned by the HTTP front end; any thread (locked).
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace JX {

class RateLimiter {
public:
    // perSecond requests refill each address's bucket, which holds at most burst.
    RateLimiter(double perSecond, double burst);

    // Takes one request from the address's bucket at time now (seconds); false when it is empty.
    bool allow(const std::string& address, double now);

private:
    struct Bucket {
        double tokens;
        double last;
    };
    // Forgets the addresses whose buckets have refilled, when there are many
    // (at most once a second, so a flood of addresses costs no more than that).
    void prune(double now);

    double perSecond_;
    double burst_;
    double lastPrune_ = 0.0;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace JX
