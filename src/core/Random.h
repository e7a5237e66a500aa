// The engine's one pseudo-random generator: a Mersenne twister with 624 words,
// seeded its own way and handing out words from the last index down.
// Process-wide state; user-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

// Seeds the generator: s is forced odd, the words below the last are filled by
// multiplying by 69069, and one output is drawn and thrown away.
void seed(uint32_t s);
// Seeds the C library's generator with the current time and this one with its next value;
// after replaceClockSeed, seeds this one with that value instead.
void seedFromClock();
// Every later seeding from the clock uses s instead, so a scripted game plays the same
// cards on every run.
void replaceClockSeed(uint32_t s);
uint32_t random_u32();
// A float in [0, 1) from the low 23 bits of the next output.
float random_float();

} // namespace JX
