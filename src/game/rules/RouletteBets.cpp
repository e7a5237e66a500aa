#include "game/rules/RouletteBets.h"

namespace Tolvik {

namespace {

// The bets within a colour, in the order of the number in the text.
constexpr int bets_per_colour = 5;
// Where the number starts in the text.
constexpr int number_at = 4;

bool is_face(const Card& card)
{
    return card.rank >= rank_jack && card.rank <= rank_ace;
}

bool is_number(const Card& card)
{
    return card.rank >= 7 && card.rank <= 10;
}

} // namespace

int roulette_bet(const char* text)
{
    if (!text || !*text)
        return roulette_no_bet;
    for (int i = 1; i < number_at; ++i)
        if (!text[i])
            return roulette_no_bet;
    // Digits only, and few of them: a long number is out of range anyway.
    int number = 0;
    for (const char* c = text + number_at; *c >= '0' && *c <= '9'; ++c) {
        number = number * 10 + (*c - '0');
        if (number > bets_per_colour)
            return roulette_no_bet;
    }
    if (number < 1)
        return roulette_no_bet;
    return text[0] == 'r' ? number : number + bets_per_colour;
}

int64_t roulette_payout(int bet)
{
    if (bet == roulette_red || bet == roulette_black)
        return 1;
    return bet > roulette_no_bet && bet <= roulette_bet_count ? 2 : 0;
}

bool roulette_wins(int bet, const Card& card)
{
    // Only the cards of a deck: no blank, no lucky card.
    if (card.rank < 2 || card.rank > rank_ace || card.suit > suit_diamonds)
        return false;
    const bool red = card.is_red();
    const bool black = card.suit == suit_clubs || card.suit == suit_spades;
    switch (bet) {
    case roulette_red:
        return red;
    case roulette_diamonds:
        return card.suit == suit_diamonds;
    case roulette_hearts:
        return card.suit == suit_hearts;
    case roulette_red_faces:
        return red && is_face(card);
    case roulette_red_numbers:
        return red && is_number(card);
    case roulette_black:
        return black;
    case roulette_spades:
        return card.suit == suit_spades;
    case roulette_clubs:
        return card.suit == suit_clubs;
    case roulette_black_faces:
        return black && is_face(card);
    case roulette_black_numbers:
        return black && is_number(card);
    default:
        return false;
    }
}

} // namespace Tolvik
