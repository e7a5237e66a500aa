// RouletteBets: the ten bets of the card roulette (a colour, a suit, or a colour with face or
// number cards), read from the text its layout writes, with what each pays into the second
// multiplier and the cards that win it. Plain functions; any thread.
#pragma once

#include "game/rules/Card.h"

#include <cstdint>

namespace Tolvik {

enum RouletteBet : int {
    roulette_no_bet = 0,
    roulette_red = 1,
    roulette_diamonds = 2,
    roulette_hearts = 3,
    roulette_red_faces = 4, // red jack, queen, king or ace
    roulette_red_numbers = 5, // red 7 to 10
    roulette_black = 6,
    roulette_spades = 7,
    roulette_clubs = 8,
    roulette_black_faces = 9,
    roulette_black_numbers = 10,
};
constexpr int roulette_bet_count = 10;

// The bet a text names: its first character 'r' chooses the red bets, anything else the black
// ones, and the number after its fourth character (1..5) the bet within them ("red_2" is
// diamonds, "blk_2" spades). No bet for a null or empty text, or a number outside 1..5.
int roulette_bet(const char* text);
// What a won bet adds to the second multiplier: 1 for a colour, 2 for the others; 0 without a bet.
int64_t roulette_payout(int bet);
// Whether the card wins the bet; never without a bet.
bool roulette_wins(int bet, const Card& card);

} // namespace Tolvik
