/*
 * Checks the process-wide JX generator against a model built in the test: the odd seed fills the
 * top state word, each lower word is the word above times 69069, and outputs are MT19937-tempered
 * words. Because draw reseeds before collecting outputs, each case starts from a known state
 * whatever ran before. The cases cover even seeds acting like the next odd one, the first block
 * read downwards, later blocks matching std::mt19937's twist in reverse order, the float
 * construction and a replaced clock seed.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Applies the four shift-and-mask steps of MT19937 tempering, so a test can predict an output from
// a raw state word.
uint32_t temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

// Reseeds the shared generator first, so equal seeds always give equal sequences here.
std::vector<uint32_t> draw(uint32_t s, int n)
{
    JX::seed(s);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(JX::random_u32());
    return out;
}

} // namespace

TEST(Random, EvenSeedBehavesLikeTheNextOddOne)
{
    // 700 draws run past the 623 outputs of the first block, so the comparison also covers state
    // after the first twist.
    for (const uint32_t s : {0u, 2u, 1234u, 0xFFFFFFFEu})
        EXPECT_EQ(draw(s, 700), draw(s | 1u, 700)) << "seed " << s;
    // Two different odd seeds must give different sequences, or the equality above would prove
    // nothing.
    EXPECT_NE(draw(3, 10), draw(5, 10));
}

TEST(Random, FirstBlockComesFromTheSeededWordsDownwardsAfterOneDiscard)
{
    const uint32_t s = 4242;
    // Word 623 is the odd seed (thrown away); the first caller gets word 622.
    std::vector<uint32_t> words(624);
    words[623] = s | 1u;
    for (int i = 622; i >= 0; --i)
        words[i] = words[i + 1] * 69069u;
    const std::vector<uint32_t> outputs = draw(s, 623);
    for (int i = 0; i < 623; ++i)
        ASSERT_EQ(outputs[i], temper(words[622 - i])) << "output " << i;
}

TEST(Random, LaterBlocksUseTheStandardTwistInDescendingOrder)
{
    const uint32_t s = 77;
    std::vector<uint32_t> words(624);
    words[623] = s | 1u;
    for (int i = 622; i >= 0; --i)
        words[i] = words[i + 1] * 69069u;
    // The standard engine, loaded with the same words and asked to twist next,
    // hands the regenerated words out in ascending order.
    std::stringstream state;
    for (const uint32_t w : words)
        state << w << ' ';
    // The trailing 624 is the engine's position in the standard stream format.
    state << 624;
    std::mt19937 reference;
    state >> reference;
    std::vector<uint32_t> expected(624);
    for (auto& value : expected)
        value = reference();

    const std::vector<uint32_t> outputs = draw(s, 623 + 624);
    for (int i = 0; i < 624; ++i)
        ASSERT_EQ(outputs[623 + i], expected[623 - i]) << "output " << 623 + i;
}

TEST(Random, FloatStaysInTheHalfOpenUnitRange)
{
    JX::seed(99);
    for (int i = 0; i < 100000; ++i) {
        const float value = JX::random_float();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
    // The float is built from the low 23 bits of the next output.
    JX::seed(5);
    const uint32_t bits = JX::random_u32() & 0x7FFFFFu;
    JX::seed(5);
    // Dividing by 2^23 maps the largest 23-bit value, 8388607, to just under 1, which keeps the
    // upper bound open.
    EXPECT_FLOAT_EQ(JX::random_float(), static_cast<float>(bits) / 8388608.0f);
}

TEST(Random, AReplacedClockSeedMakesEverySeedingFromTheClockRepeatItself)
{
    // After this call, seedFromClock uses 4242 instead of the clock.
    JX::replaceClockSeed(4242);
    std::vector<uint32_t> runs[2];
    for (std::vector<uint32_t>& run : runs) {
        JX::seedFromClock();
        for (int i = 0; i < 5; ++i)
            run.push_back(JX::random_u32());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Clock seeding behaves exactly like seed(4242).
    EXPECT_EQ(runs[0], draw(4242, 5));
}
