/*
 * Keeps one bucket per address in a map under one mutex: allow refills it from the elapsed time
 * and spends a token.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace JX {

namespace {

constexpr size_t pruneThreshold = 65536;

} // namespace

// burst is at least 1, so a new bucket always admits its first request.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0))
{
}

bool RateLimiter::allow(const std::string& address, double now)
{
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= pruneThreshold && now - lastPrune_ >= 1.0)
        prune(now);
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        // At 2 per second with 0.5 tokens, 0.3 seconds later gives 1.1: allowed, 0.1 left.
        bucket.tokens = std::min(burst_, bucket.tokens + (now - bucket.last) * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::prune(double now)
{
    lastPrune_ = now;
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        // A bucket that would be full now acts like a new one, so forgetting it changes nothing.
        return bucket.tokens + (now - bucket.last) * perSecond_ >= burst_;
    });
}

} // namespace JX
