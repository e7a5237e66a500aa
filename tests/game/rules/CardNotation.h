// Short card names for the game tests: rank 2-9, T, J, Q, K, A, then suit
// c, s, h, d ("Th" is the ten of hearts); "L*" is the lucky card, "--" a blank.
#pragma once

#include "game/rules/Card.h"
#include "game/rules/HandEvaluation.h"

#include <cstring>
#include <sstream>
#include <string>

namespace Tolvik::test {

inline Card card(const char* name)
{
    static const char ranks[] = "-123456789TJQKAL";
    static const char suits[] = "cshd*";
    const char* rank = std::strchr(ranks, name[0]);
    const char* suit = name[1] == '-' ? suits : std::strchr(suits, name[1]);
    return Card {static_cast<int32_t>(suit - suits), static_cast<int32_t>(rank - ranks), false};
}

// Five cards separated by spaces, position 0 first.
inline Hand hand(const std::string& names)
{
    std::istringstream in(names);
    Hand cards;
    for (Card& c : cards) {
        std::string name;
        in >> name;
        c = card(name.c_str());
    }
    return cards;
}

} // namespace Tolvik::test
