// HandInfo: the fixed facts of each poker hand rank — its name's locale key,
// its pay multiplier, the achievement it earns and the strength of its win
// effect. Read-only data; any thread.
#pragma once

#include <cstdint>

namespace Tolvik {

enum HandRank : int32_t {
    hand_nothing = 0,
    hand_one_pair = 1,
    hand_two_pairs = 2,
    hand_three_of_a_kind = 3,
    hand_straight = 4,
    hand_flush = 5,
    hand_full_house = 6,
    hand_four_of_a_kind = 7,
    hand_straight_flush = 8,
    hand_royal_flush = 9,
    hand_lucky = 10, // five lucky cards
};
constexpr int32_t hand_rank_count = 11;

struct HandInfo {
    static constexpr uint32_t no_achievement = 36;

    // Key of the hand's name in the texts; empty for nothing.
    const char* locale_key;
    // Multiplies the game's multiplier when the win is collected.
    uint32_t pay_multiplier;
    // Achievement earned when the win is shown: its name (empty for none) and
    // its number in the achievements table (no_achievement for none).
    const char* achievement;
    uint32_t achievement_id;
    // Strength handed to the table's win effect.
    float effect_strength;
};

// The facts of one rank; ranks outside 0..10 read as nothing.
const HandInfo& hand_info(int32_t rank);
// The rank's name in reports: its text key without "hand_" ("nothing" for rank 0).
const char* hand_rank_name(int32_t rank);

} // namespace Tolvik
