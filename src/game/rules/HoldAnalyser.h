// HoldAnalyser: the expected return, in bets, of each of the 32 holds of a poker
// decision under the table's pay table and hand flow (docs/hold-analyser.md has the
// method and its error). Built once (about a second, on any thread, not the game's),
// then read-only: any number of threads may ask it at once.
#pragma once

#include "game/rules/HoldAdvisor.h"

#include <memory>

namespace Tolvik {

class HoldAnalyser final : public HoldAdvisor {
public:
    // The tables, or null when memory ran out. Slow: never on the game's thread.
    static std::unique_ptr<HoldAnalyser> build();

    HoldAnalyser(const HoldAnalyser&) = delete;
    HoldAnalyser& operator=(const HoldAnalyser&) = delete;
    ~HoldAnalyser() override;

    // The values of the holds of five cards on the table (position i = reel i) with
    // draws still to come (1: the last draw, 2: the first of two; the table's
    // draws_left() + 1) and the cards dead for this hand (seen and gone, so never
    // drawn). Exact for the last draw; near-exact for the first (the first draw's
    // discards count as live for the last). Invalid for anything but five distinct
    // dealt cards (no blank, no lucky card) that are not dead, for draws outside 1..2,
    // and for a deck too small for five new cards. A few microseconds with five dead
    // cards or fewer; the time grows with more.
    HoldAdvice advise(const Hand& cards, unsigned draws, CardSet dead) const override;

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
