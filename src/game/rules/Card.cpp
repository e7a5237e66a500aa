#include "game/rules/Card.h"

#include "core/Random.h"

namespace Tolvik {

void draw_random_card(Card& card)
{
    // Suit first: the order of the two draws is part of the dealt sequence.
    card.suit = static_cast<int32_t>(JX::random_u32() & 3u);
    card.rank = static_cast<int32_t>(JX::random_u32() % 13u) + 2;
    card.marked = false;
}

const char* suit_word(int32_t suit)
{
    static const char* const words[suit_count] = {"kreuz", "pik", "herz", "karo", "lucky"};
    return suit >= 0 && suit < suit_count ? words[suit] : "";
}

char rank_letter(int32_t rank)
{
    static const char letters[] = "x1234567890jqkal";
    return rank > 0 && rank < rank_count ? letters[rank] : '\0';
}

} // namespace Tolvik
