// SignUpLimiter: how many registrations the server takes per minute from one
// network and from everyone together, so a swarm of bots cannot fill the
// database with players. Owned by the request handler; any thread (locked
// by its buckets).
#pragma once

#include "server/NetworkPrefix.h"
#include "server/RateLimiter.h"

#include <string>

namespace JX {

struct SignUpLimits {
    // Registrations per minute from one network (a burst of that many, then refilled over the minute).
    double perNetwork = 10.0;
    // Registrations per minute from all clients together.
    double total = 120.0;
    PrefixSizes prefix;
};

class SignUpLimiter {
public:
    explicit SignUpLimiter(const SignUpLimits& limits);

    // Takes one registration of client (an address; empty when unknown) at
    // time now (seconds); false when its network or everyone is over the limit.
    bool allow(const std::string& client, double now);

private:
    PrefixSizes prefix_;
    RateLimiter perNetwork_;
    RateLimiter total_;
};

} // namespace JX
