// The casino's 36 achievements: number, name (from which the title and
// description text keys are formed) and identifier, and their registration
// with the leaderboards store. Constant data; user-interface thread for registration.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {
class Leaderboards;
}

namespace Tolvik {

constexpr uint32_t achievement_count = 36;
// The presented-achievement value that means none.
constexpr uint32_t no_achievement = achievement_count;

enum AchievementNumber : uint32_t {
    aid_vulture = 0,
    aid_enter_one_mini_game = 1,
    aid_play_5_poker_hands = 2,
    aid_play_30_min_challenge = 3,
    aid_play_10_min_challenge = 4,
    aid_cash_in_risk_x4 = 5,
    aid_cash_in_risk_x5 = 6,
    aid_one_pair = 7,
    aid_two_pairs = 8,
    aid_three_of_a_kind = 9,
    aid_full_house = 10,
    aid_straight = 11,
    aid_four_of_a_kind = 12,
    aid_4_aces = 13,
    aid_flush = 14,
    aid_royal_flush = 15,
    aid_lucky_cards = 16,
    aid_play_45_min = 17,
    aid_play_4_hours_in_total = 18,
    aid_make_15000_at_10_min_challenge = 19,
    aid_make_20000 = 20,
    aid_make_100000 = 21,
    aid_make_250000 = 22,
    aid_make_1000000 = 23,
    aid_roulette = 24,
    aid_blackjack = 25,
    aid_higherlower = 26,
    aid_streetshuffle = 27,
    aid_exp_10 = 28,
    aid_exp_15 = 29,
    aid_exp_20 = 30,
    aid_exp_30 = 31,
    aid_exp_40 = 32,
    aid_exp_50 = 33,
    aid_exp_75 = 34,
    aid_exp_99 = 35,
};

struct AchievementRow {
    // The text keys are "aid_" + name and "aid_" + name + "_desc".
    const char* name;
    // The achievement's id at the platform.
    const char* identifier;
};

// The row of an achievement number; null from achievement_count on.
const AchievementRow* achievement_row(uint32_t number);
// The text keys of an achievement's title and description; empty for an unknown number.
JX::TString achievement_title_key(uint32_t number);
JX::TString achievement_description_key(uint32_t number);

// Adds every row to the store under its number, in order.
void register_achievements(JX::Leaderboards& store);

} // namespace Tolvik
