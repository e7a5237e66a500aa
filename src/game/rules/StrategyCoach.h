// StrategyCoach: the strategy coach of the poker table without any screen: the advice for the
// decision on the table (worked out once per decision by a hold advisor, when one is there),
// the verdict on the hold the player draws with, and the session's tally of right and wrong
// draws and what the wrong ones gave up. Owned by the poker screen; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/rules/HoldAdvisor.h"
#include "game/rules/SlotRow.h"

#include <cstdint>

namespace Tolvik {

struct CoachTally {
    uint32_t right = 0;
    uint32_t wrong = 0;
    // The bets the wrong draws gave up, summed.
    double cost = 0.0;
};

struct CoachVerdict {
    // Values this close to the best one count as the best (equal but for rounding).
    static constexpr double tie = 1e-9;

    // False when there was no advice for the decision (no advisor yet, or no decision it knows).
    bool judged = false;
    unsigned best = 0;
    // What the hold drawn with gave up against the best one, in bets.
    double cost = 0.0;

    bool right() const { return cost <= tie; }
};

class StrategyCoach {
public:
    // The advisor to ask from now on (it must outlive its use); null while there is none.
    void use(const HoldAdvisor* advisor);
    bool has_advisor() const { return advisor_ != nullptr; }

    // The decision on the table: the reels' cards with this many draws to come (1 or 2). The
    // cards dead for it are those the reels used in this hand and no longer show. Asks the
    // advisor only when the decision is new.
    void consider(ConstSlotRow reels, unsigned draws);
    // No decision on the table.
    void forget();
    // The advice for the decision considered last; invalid when there is none.
    const HoldAdvice& advice() const { return advice_; }
    // The cards of the decision considered last.
    const Hand& cards() const { return cards_; }
    // Moves on whenever the advice is worked out anew.
    uint32_t advice_count() const { return advice_count_; }

    // The player draws keeping held at the decision considered last. With count, a judged
    // verdict goes into the tally.
    CoachVerdict judge(unsigned held, bool count);
    const CoachTally& tally() const { return tally_; }

private:
    const HoldAdvisor* advisor_ = nullptr;
    HoldAdvice advice_;
    Hand cards_ {};
    // 0 while no decision has been considered.
    unsigned draws_ = 0;
    uint32_t advice_count_ = 0;
    CoachTally tally_;
};

// The cards of a hold as the coach names them: rank and suit symbol each ("J♥ Q♥ K♥"), in the
// order of the reels; empty for a hold that keeps none.
void write_hold(JX::TString& out, const Hand& cards, unsigned hold);

} // namespace Tolvik
