/*
 * One process-wide twister serves every caller. random_u32 hands out words from index 623 down,
 * counting with left, and regenerates all 624 with twist once left reaches zero. Seeding sets left
 * without twisting, so the discarded first output is a tempered seed word.
 */
#include "core/Random.h"

#include <cstdlib>
#include <ctime>

namespace JX {

namespace {

constexpr int stateWords = 624;
constexpr int middleOffset = 397;
constexpr uint32_t matrix = 0x9908B0DFu;
constexpr uint32_t upperMask = 0x80000000u;
constexpr uint32_t lowerMask = 0x7FFFFFFFu;

struct Twister {
    uint32_t words[stateWords] = {};
    int left = 0;

    // The standard MT19937 regeneration of the whole state.
    void twist()
    {
        for (int i = 0; i < stateWords; ++i) {
            const uint32_t y = (words[i] & upperMask) | (words[(i + 1) % stateWords] & lowerMask);
            words[i] = words[(i + middleOffset) % stateWords] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
        }
        left = stateWords;
    }
};

Twister twister;

bool clockSeedReplaced = false;
uint32_t clockSeedReplacement = 0;

} // namespace

void seed(uint32_t s)
{
    twister.left = stateWords;
    // Forcing s odd keeps the products odd, since 69069 is odd, so even a seed of 0 never fills
    // the state with zeros.
    twister.words[stateWords - 1] = s | 1u;
    for (int i = stateWords - 2; i >= 0; --i)
        twister.words[i] = twister.words[i + 1] * 69069u;
    random_u32();
}

void seedFromClock()
{
    if (clockSeedReplaced) {
        seed(clockSeedReplacement);
        return;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    seed(static_cast<uint32_t>(std::rand()));
}

void replaceClockSeed(uint32_t s)
{
    clockSeedReplaced = true;
    clockSeedReplacement = s;
}

uint32_t random_u32()
{
    if (twister.left == 0)
        twister.twist();
    uint32_t y = twister.words[--twister.left];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float random_float()
{
    // 0x3F800000 is the bit pattern of 1.0f, so the value lies in [1, 2); subtracting 1 gives 0
    // for zero low bits and 1 - 2^-23 for all ones.
    const uint32_t bits = 0x3F800000u | (random_u32() & 0x007FFFFFu);
    float value;
    static_assert(sizeof(value) == sizeof(bits));
    __builtin_memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}

} // namespace JX
