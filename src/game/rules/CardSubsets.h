// CardSubsets: the 52 cards the reels deal as numbers 0..51, sets of them as 64-bit
// masks, and one dense index for every set of at most five cards (the key of the
// hold analyser's tables). Pure functions and constant data; any thread.
#pragma once

#include "game/rules/Card.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Tolvik {

using CardSet = uint64_t;

constexpr unsigned deck_cards = 52;
constexpr unsigned most_set_cards = 5;

// (rank − 2) × 4 + suit for the cards a draw can give (rank 2..14, suit 0..3); −1 for
// any other card (a blank, a lucky card, an invalid one).
constexpr int card_number(const Card& card)
{
    if (card.rank < 2 || card.rank > rank_ace || card.suit < suit_clubs || card.suit > suit_diamonds)
        return -1;
    return (card.rank - 2) * 4 + card.suit;
}

constexpr Card numbered_card(unsigned number)
{
    return Card {static_cast<int32_t>(number % 4), static_cast<int32_t>(number / 4 + 2), false};
}

constexpr CardSet card_bit(unsigned number)
{
    return CardSet {1} << number;
}

constexpr unsigned set_size(CardSet set)
{
    return static_cast<unsigned>(std::popcount(set));
}

// n choose k for n ≤ 52, k ≤ 5.
class Binomials {
public:
    constexpr Binomials()
    {
        for (unsigned n = 0; n <= deck_cards; ++n) {
            table_[n][0] = 1;
            for (unsigned k = 1; k <= most_set_cards; ++k)
                table_[n][k] = n == 0 ? 0 : table_[n - 1][k - 1] + table_[n - 1][k];
        }
    }
    constexpr uint32_t operator()(unsigned n, unsigned k) const { return table_[n][k]; }

private:
    std::array<std::array<uint32_t, most_set_cards + 1>, deck_cards + 1> table_ {};
};

inline constexpr Binomials choose;

// Where the sets of each size start in the dense index, and the count of all of them.
constexpr std::array<uint32_t, most_set_cards + 2> subset_offsets = [] {
    std::array<uint32_t, most_set_cards + 2> offsets {};
    for (unsigned k = 1; k <= most_set_cards + 1; ++k)
        offsets[k] = offsets[k - 1] + choose(deck_cards, k - 1);
    return offsets;
}();
constexpr uint32_t subset_count = subset_offsets[most_set_cards + 1];

// The dense index of a set of at most five cards: its size's offset plus its rank in
// colexicographic order.
constexpr uint32_t subset_index(CardSet set)
{
    uint32_t index = 0;
    unsigned place = 0;
    for (; set != 0; set &= set - 1)
        index += choose(static_cast<unsigned>(std::countr_zero(set)), ++place);
    return index + subset_offsets[place];
}

} // namespace Tolvik
