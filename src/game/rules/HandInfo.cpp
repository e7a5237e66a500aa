/*
 * Keeps one table indexed by hand rank with each rank's locale key, pay multiplier, achievement
 * and effect strength, and derives each rank's report name from its locale key.
 */
#include "game/rules/HandInfo.h"

#include <cstring>

namespace Tolvik {

const HandInfo& hand_info(int32_t rank)
{
    static const HandInfo table[hand_rank_count] = {
        {"", 0, "", HandInfo::no_achievement, 0.0f},
        {"hand_onepair", 1, "one_pair", 7, 0.2f},
        {"hand_twopairs", 2, "two_pairs", 8, 0.3f},
        {"hand_threeofakind", 2, "three_of_a_kind", 9, 0.4f},
        {"hand_straight", 3, "straight", 11, 0.6f},
        {"hand_flush", 4, "flush", 14, 1.0f},
        {"hand_fullhouse", 5, "full_house", 10, 1.0f},
        {"hand_fourofakind", 6, "four_of_a_kind", 12, 1.0f},
        // A straight flush earns the straight's achievement; it has none of its own.
        {"hand_straightflush", 8, "straight", 11, 1.0f},
        {"hand_royalflush", 10, "royal_flush", 15, 1.0f},
        {"hand_lucky", 2, "lucky_cards", 16, 1.0f},
    };
    // Negative ranks and ranks of hand_rank_count or more read the nothing row.
    return rank >= 0 && rank < hand_rank_count ? table[rank] : table[hand_nothing];
}

const char* hand_rank_name(int32_t rank)
{
    const char* key = hand_info(rank).locale_key;
    constexpr char prefix[] = "hand_";
    // "hand_twopairs" gives "twopairs". Nothing's empty key has no prefix, so it reads "nothing".
    if (std::strncmp(key, prefix, sizeof prefix - 1) != 0)
        return "nothing";
    return key + sizeof prefix - 1;
}

} // namespace Tolvik
