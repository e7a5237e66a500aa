// BlackJackHand: one hand of the casino's own blackjack (the player's or the dealer's): its
// cards, its score and whether it stands. A card's value is fixed when it is added: number
// cards their rank, pictures 10, an ace 11 while the score stays at 21 or below, else 1; an
// ace is never counted again. Also the rule that decides a game. Plain values owned by the
// blackjack rules; user-interface thread only.
#pragma once

#include "game/rules/Card.h"

#include <array>
#include <cstddef>

namespace Tolvik {

// The highest score that does not bust, and the score at which the dealer stands.
constexpr unsigned blackjack_limit = 21;
constexpr unsigned dealer_stands_at = 17;

// The value a card of this rank adds to a hand that has score.
unsigned blackjack_card_value(int32_t rank, unsigned score);

class BlackJackHand {
public:
    static constexpr size_t capacity = 21;

    void clear();
    // Adds the card and its value; false (nothing added) when the hand is full.
    bool add(const Card& card);
    void stand() { stood_ = true; }

    unsigned score() const { return score_; }
    size_t count() const { return count_; }
    bool stood() const { return stood_; }
    bool bust() const { return score_ > blackjack_limit; }
    const Card& card(size_t index) const { return cards_[index]; }

private:
    std::array<Card, capacity> cards_ {};
    size_t count_ = 0;
    unsigned score_ = 0;
    bool stood_ = false;
};

// How a game stands, checked in this order: a dealer above 21 loses, then a player above 21
// loses, then with both standing the lower score loses and a tie goes to the player.
enum class BlackJackOutcome { open, dealer_bust, player_bust, player_lower, player_not_lower };

BlackJackOutcome blackjack_outcome(const BlackJackHand& player, const BlackJackHand& dealer);
constexpr bool player_wins(BlackJackOutcome outcome)
{
    return outcome == BlackJackOutcome::dealer_bust || outcome == BlackJackOutcome::player_not_lower;
}

} // namespace Tolvik
