// Power-of-two arithmetic for texture sizes. Pure functions; any thread.
#pragma once

#include <cstdint>

namespace JX {

// A power of two equals its lowest set bit.
constexpr bool isPowerOfTwo(uint32_t n)
{
    return n != 0 && (n & (~n + 1)) == n;
}

// The smallest power of two ≥ n for n ≥ 1 (1 → 1, 3 → 4, 256 → 256, 257 → 512).
constexpr uint32_t nextPowerOfTwo(uint32_t n)
{
    uint32_t v = n - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

} // namespace JX
