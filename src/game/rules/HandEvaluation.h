// HandEvaluation: the rating of five cards as a jacks-or-better poker hand with
// the extra lucky hand — rank, winning flag and which positions belong to the
// hand. Kept by the poker table as its current hand; user-interface thread only.
#pragma once

#include "game/rules/Card.h"
#include "game/rules/HandInfo.h"

#include <array>
#include <cstddef>

namespace Tolvik {

class AchievementUnlocker;

constexpr size_t hand_size = 5;
using Hand = std::array<Card, hand_size>;

struct HandEvaluation {
    // Number of "4_aces" in the achievements table.
    static constexpr uint32_t four_aces_achievement = 13;

    int32_t rank = hand_nothing;
    // Two pairs or better, or a pair of jacks or better.
    bool winning = false;
    // Positions that belong to the hand (the lamps).
    std::array<bool, hand_size> marks {};

    void clear() { *this = HandEvaluation(); }

    // Rates the five cards (position i = reel i) after clearing the previous
    // result, and returns winning. With suggest, a hand that is no better than
    // a flush also marks the cards of its most promising straight. Four aces
    // unlock "4_aces" through achievements (which may be null).
    bool evaluate(const Hand& cards, bool suggest, AchievementUnlocker* achievements);
};

// How many of the cards are lucky cards.
unsigned lucky_count(const Hand& cards);

} // namespace Tolvik
