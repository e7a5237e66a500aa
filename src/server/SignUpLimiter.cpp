#include "server/SignUpLimiter.h"

namespace JX {

SignUpLimiter::SignUpLimiter(const SignUpLimits& limits)
    : prefix_(limits.prefix)
    , perNetwork_(limits.perNetwork / 60.0, limits.perNetwork)
    , total_(limits.total / 60.0, limits.total)
{
}

bool SignUpLimiter::allow(const std::string& client, double now)
{
    // The network's bucket first: a network over its limit takes nothing from everyone's.
    return perNetwork_.allow(networkPrefix(client, prefix_), now) && total_.allow(std::string(), now);
}

} // namespace JX
