#include "game/rules/BlackJackHand.h"

namespace Tolvik {

namespace {
constexpr unsigned picture_value = 10;
constexpr unsigned ace_high = 11;
constexpr unsigned ace_low = 1;
} // namespace

unsigned blackjack_card_value(int32_t rank, unsigned score)
{
    if (rank == rank_ace)
        return score + ace_high <= blackjack_limit ? ace_high : ace_low;
    if (rank >= rank_jack)
        return picture_value;
    return rank > 0 ? static_cast<unsigned>(rank) : 0;
}

void BlackJackHand::clear()
{
    count_ = 0;
    score_ = 0;
    stood_ = false;
}

bool BlackJackHand::add(const Card& card)
{
    if (count_ >= capacity)
        return false;
    cards_[count_++] = card;
    score_ += blackjack_card_value(card.rank, score_);
    return true;
}

BlackJackOutcome blackjack_outcome(const BlackJackHand& player, const BlackJackHand& dealer)
{
    if (dealer.bust())
        return BlackJackOutcome::dealer_bust;
    if (player.bust())
        return BlackJackOutcome::player_bust;
    if (!player.stood() || !dealer.stood())
        return BlackJackOutcome::open;
    return player.score() < dealer.score() ? BlackJackOutcome::player_lower : BlackJackOutcome::player_not_lower;
}

} // namespace Tolvik
