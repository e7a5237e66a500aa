// HoldAdvisor: whatever gives the values of the 32 holds of a poker decision (the hold
// analyser; a stand-in in tests of the screens). Read-only once made; see the implementation
// for which threads may ask it.
#pragma once

#include "game/rules/CardSubsets.h"
#include "game/rules/HandEvaluation.h"

#include <array>
#include <cstdint>

namespace Tolvik {

struct HoldAdvice {
    static constexpr unsigned hold_count = 1u << hand_size;

    // False when the cards are no decision the advisor knows.
    bool valid = false;
    // By hold: bit i of the index is set when position i is kept.
    std::array<double, hold_count> values {};
    // The holds from the best down; of equal values the one keeping fewer cards first.
    std::array<uint8_t, hold_count> ranking {};

    unsigned best() const { return ranking[0]; }
    // What a hold gives up against the best one, in bets (0 for the best).
    double cost(unsigned hold) const { return values[ranking[0]] - values[hold & (hold_count - 1)]; }
};

class HoldAdvisor {
public:
    virtual ~HoldAdvisor() = default;

    // The values of the holds of five cards on the table (position i = reel i) with draws
    // still to come (1: the last draw, 2: the first of two) and the cards dead for this hand.
    virtual HoldAdvice advise(const Hand& cards, unsigned draws, CardSet dead) const = 0;
};

} // namespace Tolvik
