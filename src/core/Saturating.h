// Saturating 64-bit arithmetic for money and counters whose inputs come from saved files or
// long play: results stop at the type's limits instead of wrapping. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <limits>

namespace JX {

constexpr int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

constexpr int64_t saturatingNegate(int64_t a)
{
    return a == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -a;
}

} // namespace JX
