/*
 * Checks that saturatingAdd and saturatingNegate on int64_t clamp to the type's limits instead of
 * wrapping, using a table of named sums and a few negations.
 */
#include "core/Saturating.h"

#include <gtest/gtest.h>

namespace JX {
namespace {

constexpr int64_t maximum = std::numeric_limits<int64_t>::max();
constexpr int64_t minimum = std::numeric_limits<int64_t>::min();

TEST(SaturatingTest, SumsStopAtTheLimits)
{
    const struct Case {
        const char* name;
        int64_t a, b, sum;
    } cases[] = {
        {"plain", 5, -7, -2},
        {"up to the top", maximum - 1, 1, maximum},
        {"over the top", maximum, 1, maximum},
        {"far over the top", maximum / 2 + 10, maximum / 2 + 10, maximum},
        {"below the bottom", minimum, -1, minimum},
        {"both limits cancel", maximum, minimum, -1},
    };
    // In the far case, maximum / 2 + 10 twice is maximum + 19, which clamps to maximum.
    for (const Case& c : cases)
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.name;
}

TEST(SaturatingTest, NegatingTheSmallestValueGivesTheLargest)
{
    // Negating minimum has no int64_t result, so it clamps to maximum, while maximum negates
    // exactly to minimum + 1.
    EXPECT_EQ(saturatingNegate(minimum), maximum);
    EXPECT_EQ(saturatingNegate(maximum), minimum + 1);
    EXPECT_EQ(saturatingNegate(-42), 42);
}

} // namespace
} // namespace JX
