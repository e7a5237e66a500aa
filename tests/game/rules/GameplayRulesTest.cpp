/*
 * Checks the pure rule functions against tables of expected values: the bet step for a bet, the
 * cash threshold of each level, the achievement reward for a cash amount, and the text that money
 * and prize amounts append to a string. Each test loops over a constant case table and streams the
 * input into any failure message, so a mismatching row names itself.
 */
#include "game/rules/GameplayRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Tolvik {
namespace {

TEST(GameplayRules, BetStepIsThatOfTheLastThresholdReached)
{
    // Each step holds from its threshold up to just below the next one. For example, 99,999 still
    // steps by 1 while 100,000 steps by 10. The int64_t maximum shows that the last step covers
    // the top of the range.
    const struct Case {
        int64_t bet;
        int64_t step;
    } cases[] = {
        {0, 1},
        {1, 1},
        {1000, 1},
        {99'999, 1},
        {100'000, 10},
        {9'999'999, 10},
        {10'000'000, 100},
        {1'000'000'000, 1000},
        {100'000'000'000, 100'000},
        {9'999'999'999'999, 100'000},
        // The pair with step 1,000,000 is passed over by the end pair.
        {10'000'000'000'000, 100'000'000},
        {std::numeric_limits<int64_t>::max(), 100'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bet_step(c.bet), c.step) << "bet " << c.bet;
}

TEST(GameplayRules, LevelThresholdsMatchTheTable)
{
    // Thresholds are sampled from low, middle and high levels, and level 0 needs no cash at all.
    const struct Case {
        uint32_t level;
        int64_t threshold;
    } cases[] = {
        {0, 0},
        {1, 300},
        {2, 700},
        {3, 1100},
        {4, 1500},
        {5, 2000},
        {10, 5400},
        {15, 10'900},
        {16, 12'000},
        {20, 20'000},
        {30, 59'000},
        {40, 160'000},
        {50, 440'000},
        {75, 5'300'000},
        {99, 57'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level_threshold(c.level), c.threshold) << "level " << c.level;
}

TEST(GameplayRules, LevelThresholdsRiseWithEveryLevel)
{
    // The thresholds must be strictly increasing from level 0 through max_level, so every level-up
    // needs more than the one before.
    for (uint32_t level = 1; level <= max_level; ++level)
        EXPECT_LT(level_threshold(level - 1), level_threshold(level)) << "level " << level;
}

TEST(GameplayRules, LevelThresholdBeyondTheLastLevelIsTheLastOne)
{
    // Level 100 and the largest uint32_t must both read the same threshold as max_level.
    EXPECT_EQ(level_threshold(100), level_threshold(max_level));
    EXPECT_EQ(level_threshold(std::numeric_limits<uint32_t>::max()), level_threshold(max_level));
}

TEST(GameplayRules, AchievementRewardGrowsWithCash)
{
    // Each band's upper bound is inclusive: 1000 still pays 100 and 1001 pays 250. Zero pays 0
    // while negative cash pays 100 like the lowest band. Everything from 100,000,001 up to the
    // int64_t maximum pays 10,000,000.
    const struct Case {
        int64_t cash;
        int64_t reward;
    } cases[] = {
        {0, 0},
        {-5, 100},
        {1, 100},
        {1000, 100},
        {1001, 250},
        {10'000, 250},
        {10'001, 1000},
        {100'000, 1000},
        {100'001, 10'000},
        {1'000'000, 10'000},
        {10'000'000, 100'000},
        {100'000'000, 1'000'000},
        {100'000'001, 10'000'000},
        {std::numeric_limits<int64_t>::max(), 10'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(achievement_reward(c.cash), c.reward) << "cash " << c.cash;
}

TEST(GameplayRules, MoneyTextGroupsDigitsInThrees)
{
    const struct Case {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, " 0 $"},
        {100, " 100 $"},
        {999, " 999 $"},
        {1234, " 1.234 $"},
        {100'000, " 100.000 $"},
        {1'000'000, " 1.000.000 $"},
        {-5, " -5 $"},
        {-1'234'567, " -1.234.567 $"},
        {1'000'000'000'000'000'000, " 1.000.000.000.000.000.000 $"},
        {std::numeric_limits<int64_t>::max(), " 9.223.372.036.854.775.807 $"},
        {std::numeric_limits<int64_t>::min(), " -9.223.372.036.854.775.808 $"},
    };
    for (const Case& c : cases) {
        // The text starts as "x" so the check shows that append_money appends after existing text
        // rather than replacing it.
        JX::TString text("x");
        append_money(text, c.value);
        // The expected form is a leading space, dots between groups of three digits, then " $".
        // The int64_t minimum is included because its magnitude cannot be held as a positive
        // int64_t.
        EXPECT_STREQ(text.c_str(), (std::string("x") + c.text).c_str()) << "value " << c.value;
    }
}

TEST(GameplayRulesTest, APrizeSaysTheGrowthAndTheWinItLeaves)
{
    struct Case {
        int64_t before;
        int64_t after;
        const char* text;
    };
    // The growth is after minus before, followed by an arrow and the new amount. For example, 1500
    // to 4500 reads "+3.000 $ → 4.500 $", with the same digit grouping as append_money.
    const Case cases[] = {
        {5, 6, "+1 $ \u2192 6 $"}, // a bet of 1 on the second multiplier 5, as the ladder leaves it
        {5, 10, "+5 $ \u2192 10 $"},
        {1500, 4500, "+3.000 $ \u2192 4.500 $"},
    };
    for (const Case& c : cases) {
        JX::TString text;
        append_prize(text, c.before, c.after);
        EXPECT_STREQ(text.c_str(), c.text) << c.before << " to " << c.after;
    }
}

} // namespace
} // namespace Tolvik
