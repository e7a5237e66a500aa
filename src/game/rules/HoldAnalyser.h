// HoldAnalyser: the expected return, in bets, of each of the 32 holds of a poker
// decision under the table's pay table and hand flow (docs/hold-analyser.md has the
// method and its error). Built once (about a second, on any thread, not the game's),
// then read-only: any number of threads may ask it at once.
#pragma once

#include "game/rules/CardSubsets.h"
#include "game/rules/HandEvaluation.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Tolvik {

struct HoldAdvice {
    static constexpr unsigned hold_count = 1u << hand_size;

    // False when the cards are no decision the analyser knows (see advise).
    bool valid = false;
    // By hold: bit i of the index is set when position i is kept.
    std::array<double, hold_count> values {};
    // The holds from the best down; of equal values the one keeping fewer cards first.
    std::array<uint8_t, hold_count> ranking {};

    unsigned best() const { return ranking[0]; }
    // What a hold gives up against the best one, in bets (0 for the best).
    double cost(unsigned hold) const { return values[ranking[0]] - values[hold & (hold_count - 1)]; }
};

class HoldAnalyser {
public:
    // The tables, or null when memory ran out. Slow: never on the game's thread.
    static std::unique_ptr<HoldAnalyser> build();

    HoldAnalyser(const HoldAnalyser&) = delete;
    HoldAnalyser& operator=(const HoldAnalyser&) = delete;
    ~HoldAnalyser();

    // The values of the holds of five cards on the table (position i = reel i) with
    // draws still to come (1: the last draw, 2: the first of two; the table's
    // draws_left() + 1) and the cards dead for this hand (seen and gone, so never
    // drawn). Exact for the last draw; near-exact for the first (the first draw's
    // discards count as live for the last). Invalid for anything but five distinct
    // dealt cards (no blank, no lucky card) that are not dead, for draws outside 1..2,
    // and for a deck too small for five new cards. A few microseconds with five dead
    // cards or fewer; the time grows with more.
    HoldAdvice advise(const Hand& cards, unsigned draws, CardSet dead) const;

    // The exact values of the first of two draws, the first draw's discards dead for
    // the last one: about a second of work, for tools and tests.
    HoldAdvice exact_first_draw(const Hand& cards, CardSet dead) const;

    // What five cards pay in bets at the end of a hand (0 for a hand that does not win).
    unsigned pay(CardSet hand) const;

private:
    struct Tables;
    explicit HoldAnalyser(std::unique_ptr<Tables> tables);

    std::unique_ptr<Tables> tables_;
};

} // namespace Tolvik
