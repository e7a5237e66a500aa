/*
 * Checks the controller's luck rules: how record_result moves the frustometer and the
 * losing-streak counters, when luck() passes and how much it relieves, how luck_scaled_random
 * blends random floats with relief and level, the level factor, and how frustration ignores rich
 * players. Each test sets fields on the fixture's game record and calls one controller method.
 * Where randomness matters, the test seeds JX and works out the expected outcome from the same
 * seeded floats, then seeds again before the call under test so both read the same sequence.
 */
#include "GameplayTestSupport.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace Tolvik {
namespace {

using test::GameplayFixture;

class LuckTest : public GameplayFixture {
protected:
    // The next random floats after seeding, for predicting a luck check.
    static float first_float(uint32_t seed)
    {
        // Reseeding changes the shared generator, so any caller that uses this must seed again
        // before the call it predicts.
        JX::seed(seed);
        return JX::random_float();
    }
};

TEST_F(LuckTest, RecordResultMovesTheFrustometer)
{
    // Each row starts from cash, streak and frustometer, applies one result and lists what should
    // follow. For example, a streak of 30 lost over 2 games plus a loss of 10 becomes 40 over 3,
    // an average of 13.33, so the frustometer rises by 13.33 / 100 from 0.2. Winning rows reset
    // both streak counters, one loss adds at most 0.4, and the value stays within 0 and 1.
    const struct Case {
        const char* name;
        int64_t cash;
        int64_t lost_cash;
        uint32_t lost_games;
        float frustometer;
        int64_t amount;
        double frustometer_after;
        int64_t lost_cash_after;
        uint32_t lost_games_after;
        bool notice;
    } cases[] = {
        {"first loss of 10 leaving 90", 90, 0, 0, 0.1f, -10, 0.1 + 10.0 / 90.0, 10, 1, true},
        {"a loss leaving nothing", 0, 0, 0, 0.1f, -10, 0.5, 10, 1, true},
        {"one loss raises by 0.4 at most", 10, 0, 0, 0.1f, -100, 0.5, 100, 1, true},
        {"the streak's average counts", 100, 30, 2, 0.2f, -10, 0.2 + 13.0 / 100.0, 40, 3, true},
        {"never above one", 10, 0, 0, 0.9f, -100, 1.0, 100, 1, true},
        {"a win equal to the cash", 100, 50, 4, 0.6f, 100, 0.1, 0, 0, false},
        {"never below zero", 10, 0, 0, 0.3f, 100, 0.0, 0, 0, false},
        {"a win with no cash", 0, 0, 0, 0.7f, 5, 0.2, 0, 0, false},
        {"nothing happened", 100, 30, 2, 0.4f, 0, 0.4, 30, 2, false},
        {"an average loss of nothing changes nothing", 100, 0, 5, 0.4f, -1, 0.4, 1, 6, false},
        {"the streak count saturates", 100, 0, std::numeric_limits<uint32_t>::max(), 0.4f, -1, 0.4, 1,
            std::numeric_limits<uint32_t>::max(), false},
    };
    for (const Case& c : cases) {
        game().cash = c.cash;
        game().lost_cash_in_a_row = c.lost_cash;
        game().lost_games_in_a_row = c.lost_games;
        game().frustometer = c.frustometer;
        // Cleared so that take_frustration_notice reports only what this case's record_result
        // raised.
        game().frustration_notice = false;
        controller.record_result(c.amount);
        EXPECT_NEAR(game().frustometer, c.frustometer_after, 1e-6) << c.name;
        EXPECT_EQ(game().lost_cash_in_a_row, c.lost_cash_after) << c.name;
        EXPECT_EQ(game().lost_games_in_a_row, c.lost_games_after) << c.name;
        EXPECT_EQ(controller.take_frustration_notice(), c.notice) << c.name;
    }
}

// A fresh game's frustometer of 0.1 is too low for either luck call to pass, and neither may
// reduce it.
TEST_F(LuckTest, AFreshGameNeverGetsPokerLuck)
{
    start(0);
    ASSERT_FLOAT_EQ(game().frustometer, 0.1f);
    JX::seed(3);
    EXPECT_FALSE(controller.luck(0.3f, 0.7f, 0.5f));
    EXPECT_FALSE(controller.luck(0.3f, 0.5f, 0.4f));
    EXPECT_FLOAT_EQ(game().frustometer, 0.1f);
    // If luck() had drawn a float, this would be the second float after seed 3 rather than the
    // first.
    const float next = JX::random_float();
    EXPECT_EQ(next, first_float(3)) << "no random number is drawn below the threshold";
}

// luck passes when frustometer × chance, here 0.9 × 0.5, exceeds the next random float. A pass
// cuts the frustometer by the last argument, to 0.9 × 0.75, for rich and ordinary players alike,
// but only an ordinary player gets true back.
TEST_F(LuckTest, LuckPassesWithTheScaledChanceAndRelievesTheFrustometer)
{
    const struct Case {
        const char* name;
        int64_t cash;
        bool helps;
    } cases[] = {
        {"an ordinary player", 1000, true},
        {"a rich player", GameplayController::rich_cash + 1, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Worked out before seeding again at the next lines, because first_float reseeds the
            // generator.
            const bool passes = 0.9f * 0.5f > first_float(seed);
            game().cash = c.cash;
            game().frustometer = 0.9f;
            JX::seed(seed);
            EXPECT_EQ(controller.luck(0.5f, 0.6f, 0.25f), passes && c.helps) << c.name << ", seed " << seed;
            EXPECT_FLOAT_EQ(game().frustometer, passes ? 0.9f * 0.75f : 0.9f) << c.name << ", seed " << seed;
        }
    }
}

TEST_F(LuckTest, LuckScaledRandomShrinksWithReliefAndGrowsWithTheLevel)
{
    const struct Case {
        const char* name;
        int64_t cash;
        uint32_t level;
    } cases[] = {
        {"low level", 1000, 5},
        {"level 60", 1000, 60},
        {"rich", GameplayController::rich_cash + 1, 60},
    };
    for (const Case& c : cases) {
        JX::seed(99);
        const float r = JX::random_float();
        const float e = JX::random_float();
        const float g = JX::random_float();
        // Three floats are drawn in order. Relief is 1 − 0.8r: with r = 0.5 the frustometer goes
        // from 0.8 to 0.48. Level 60 gives a factor of 40 × 0.0125 = 0.5. A player who is not rich
        // gets g scaled by relief + factor × e, capped at 1; a rich player gets g unscaled. The
        // frustometer is relieved in both cases.
        const float relief = 1.0f - r * 0.8f;
        const float level_factor = c.level > 20 ? static_cast<float>(c.level - 20) * 0.0125f : 0.0f;
        const bool rich = c.cash > GameplayController::rich_cash;
        const float expected = rich ? g : g * std::min(relief + level_factor * e, 1.0f);

        game().cash = c.cash;
        game().frustometer = 0.8f;
        controller.set_experience(c.level);
        JX::seed(99);
        EXPECT_FLOAT_EQ(controller.luck_scaled_random(), expected) << c.name;
        EXPECT_FLOAT_EQ(game().frustometer, 0.8f * relief) << c.name;
    }
}

// The factor is zero up to level 20 and then (level − 20) × 0.0125: level 21 gives 0.0125 and
// level 99 gives 0.9875. From level 101 on it stays at 0.99999994, the largest float below 1.
TEST_F(LuckTest, LevelFactorRisesAfterLevelTwenty)
{
    const struct Case {
        uint32_t level;
        float factor;
    } cases[] = {
        {0, 0.0f},
        {20, 0.0f},
        {21, 0.0125f},
        {60, 0.5f},
        {99, 0.9875f},
        {101, 0.99999994f},
        {5000, 0.99999994f},
    };
    for (const Case& c : cases) {
        controller.set_experience(c.level);
        EXPECT_FLOAT_EQ(controller.level_factor(), c.factor) << "level " << c.level;
    }
}

// Cash equal to rich_cash still counts as not rich. Only cash strictly above it makes frustration
// zero.
TEST_F(LuckTest, FrustrationIsNothingForTheRich)
{
    game().frustometer = 0.6f;
    game().cash = GameplayController::rich_cash;
    EXPECT_FLOAT_EQ(controller.frustration(), 0.6f);
    game().cash = GameplayController::rich_cash + 1;
    EXPECT_FLOAT_EQ(controller.frustration(), 0.0f);
}

} // namespace
} // namespace Tolvik
