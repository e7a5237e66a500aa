/*
 * Checks the per-rank entries hand_info returns: locale key, pay multiplier, achievement name and
 * id, and effect strength. It also checks the names hand_rank_name gives. Ranks outside the table,
 * -1 and hand_rank_count, read as the nothing entry, with empty strings, multiplier 0 and
 * achievement id 36.
 */
#include "game/rules/HandInfo.h"

#include <gtest/gtest.h>

namespace Tolvik {
namespace {

TEST(HandInfoTest, PayTableNamesAndEffects)
{
    // A straight flush shares the straight achievement ("straight", id 11) with a plain straight.
    // Flush and every stronger rank use the full effect strength of 1.0.
    struct Case {
        int32_t rank;
        const char* locale_key;
        uint32_t multiplier;
        const char* achievement;
        uint32_t achievement_id;
        float strength;
    } const cases[] = {
        {hand_nothing, "", 0, "", 36, 0.0f},
        {hand_one_pair, "hand_onepair", 1, "one_pair", 7, 0.2f},
        {hand_two_pairs, "hand_twopairs", 2, "two_pairs", 8, 0.3f},
        {hand_three_of_a_kind, "hand_threeofakind", 2, "three_of_a_kind", 9, 0.4f},
        {hand_straight, "hand_straight", 3, "straight", 11, 0.6f},
        {hand_flush, "hand_flush", 4, "flush", 14, 1.0f},
        {hand_full_house, "hand_fullhouse", 5, "full_house", 10, 1.0f},
        {hand_four_of_a_kind, "hand_fourofakind", 6, "four_of_a_kind", 12, 1.0f},
        {hand_straight_flush, "hand_straightflush", 8, "straight", 11, 1.0f},
        {hand_royal_flush, "hand_royalflush", 10, "royal_flush", 15, 1.0f},
        {hand_lucky, "hand_lucky", 2, "lucky_cards", 16, 1.0f},
        {-1, "", 0, "", 36, 0.0f},
        {hand_rank_count, "", 0, "", 36, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        const HandInfo& info = hand_info(c.rank);
        EXPECT_STREQ(info.locale_key, c.locale_key);
        EXPECT_EQ(info.pay_multiplier, c.multiplier);
        EXPECT_STREQ(info.achievement, c.achievement);
        EXPECT_EQ(info.achievement_id, c.achievement_id);
        // EXPECT_FLOAT_EQ allows for the float rounding of values such as 0.2f.
        EXPECT_FLOAT_EQ(info.effect_strength, c.strength);
    }
}

TEST(HandInfoTest, RankNamesDropTheTextKeysPrefix)
{
    // Each name is the locale key without its "hand_" prefix. The nothing rank has an empty key
    // yet is named "nothing", as is the out-of-range hand_rank_count.
    EXPECT_STREQ(hand_rank_name(hand_nothing), "nothing");
    EXPECT_STREQ(hand_rank_name(hand_one_pair), "onepair");
    EXPECT_STREQ(hand_rank_name(hand_lucky), "lucky");
    EXPECT_STREQ(hand_rank_name(hand_rank_count), "nothing");
}

} // namespace
} // namespace Tolvik
