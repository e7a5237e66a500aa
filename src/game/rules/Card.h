// Card: one playing card as a plain value (suit, rank, used-in-this-deal mark),
// shared by every card game of the casino. Copied freely; the random draw uses
// the engine's generator and so belongs to the user-interface thread.
#pragma once

#include <cstdint>

namespace Tolvik {

enum Suit : int32_t { suit_clubs = 0, suit_spades = 1, suit_hearts = 2, suit_diamonds = 3, suit_lucky = 4 };
constexpr int32_t suit_count = 5;

// Ranks 2..10 are the number cards; 1 has a picture but is never dealt.
enum Rank : int32_t {
    rank_blank = 0,
    rank_jack = 11,
    rank_queen = 12,
    rank_king = 13,
    rank_ace = 14,
    rank_lucky = 15,
};
constexpr int32_t rank_count = 16;

struct Card {
    int32_t suit = suit_clubs;
    int32_t rank = rank_ace;
    // Set by a pack's bookkeeping of the current deal, never by drawing.
    bool marked = false;

    // The empty card position a reel settles on.
    static constexpr Card blank() { return Card {suit_clubs, rank_blank, false}; }
    static constexpr Card lucky() { return Card {suit_lucky, rank_lucky, false}; }

    constexpr bool is_blank() const { return rank == rank_blank; }
    constexpr bool is_lucky() const { return rank == rank_lucky; }
    constexpr bool is_red() const { return suit == suit_hearts || suit == suit_diamonds; }
    // True for the cards a pack can hold: suit 0..4 and rank 0..15.
    constexpr bool is_valid() const
    {
        return suit >= 0 && suit < suit_count && rank >= 0 && rank < rank_count;
    }
};

// Cards are the same card when suit and rank agree; the mark is bookkeeping.
constexpr bool operator==(const Card& a, const Card& b)
{
    return a.suit == b.suit && a.rank == b.rank;
}

// A new independent card: two outputs of the generator, suit first, then rank 2..14.
void draw_random_card(Card& card);

// The suit's word in picture names ("kreuz" … "lucky"); empty for an unknown suit.
const char* suit_word(int32_t suit);
// The rank's letter in picture names ('1'..'9', '0' for 10, 'j', 'q', 'k', 'a', 'l');
// '\0' for rank 0 and unknown ranks.
char rank_letter(int32_t rank);

} // namespace Tolvik
