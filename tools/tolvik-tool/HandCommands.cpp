// tolvik-tool eval and money: a poker hand rated as the table rates it, and the game's
// money text of a value.
#include "Commands.h"

#include "core/TString.h"
#include "game/rules/GameplayRules.h"
#include "game/rules/HandEvaluation.h"
#include "game/rules/HandInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Tolvik::Card;

// A card as written on the command line: rank 2..10, J, Q, K or A followed by the suit C,
// S, H or D; LK for the lucky card, -- for a blank.
bool parse_card(const char* text, Card& card)
{
    if (std::strcmp(text, "LK") == 0) {
        card = Card::lucky();
        return true;
    }
    if (std::strcmp(text, "--") == 0) {
        card = Card::blank();
        return true;
    }
    const size_t length = std::strlen(text);
    if (length < 2 || length > 3)
        return false;
    static constexpr char suits[] = "CSHD";
    const char* suit = std::strchr(suits, text[length - 1]);
    if (!suit || *suit == '\0')
        return false;
    card.suit = static_cast<int32_t>(suit - suits);
    const char* rank = text;
    if (length == 3) {
        if (rank[0] != '1' || rank[1] != '0')
            return false;
        card.rank = 10;
        return true;
    }
    static constexpr char faces[] = "JQKA";
    if (rank[0] >= '2' && rank[0] <= '9') {
        card.rank = rank[0] - '0';
    } else if (const char* face = std::strchr(faces, rank[0]); face && *face != '\0') {
        card.rank = Tolvik::rank_jack + static_cast<int32_t>(face - faces);
    } else {
        return false;
    }
    return true;
}

} // namespace

int ToolCommands::eval(int argc, char** argv)
{
    bool suggest = false;
    int first = 0;
    if (argc > 0 && std::strcmp(argv[0], "--suggest") == 0) {
        suggest = true;
        first = 1;
    }
    if (argc - first != static_cast<int>(Tolvik::hand_size))
        return fail("eval: give exactly five cards, not %d", argc - first);
    Tolvik::Hand hand;
    for (size_t i = 0; i < Tolvik::hand_size; ++i) {
        const char* text = argv[first + static_cast<int>(i)];
        if (!parse_card(text, hand[i]))
            return fail("eval: %s is no card (2..10, J, Q, K or A with C, S, H or D; LK; --)", text);
        // Only blanks and lucky cards come more than once in a hand.
        for (size_t j = 0; j < i; ++j)
            if (hand[j] == hand[i] && !hand[i].is_blank() && !hand[i].is_lucky())
                return fail("eval: %s is given twice", text);
    }
    Tolvik::HandEvaluation evaluation;
    evaluation.evaluate(hand, suggest, nullptr);
    char marks[Tolvik::hand_size + 1] = {};
    for (size_t i = 0; i < Tolvik::hand_size; ++i)
        marks[i] = evaluation.marks[i] ? '1' : '0';
    std::printf("rank %d %s winning %d marks %s\n", evaluation.rank, Tolvik::hand_rank_name(evaluation.rank),
        evaluation.winning ? 1 : 0, marks);
    return 0;
}

int ToolCommands::money(int argc, char** argv)
{
    if (argc != 1)
        return fail("money: give exactly one value");
    const char* text = argv[0];
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    const bool digits = text[0] == '-' ? text[1] >= '0' && text[1] <= '9' : text[0] >= '0' && text[0] <= '9';
    if (!digits || errno != 0 || *end != '\0')
        return fail("money: VALUE must be a whole number from -9223372036854775808 to 9223372036854775807, "
                    "not %s",
            text);
    JX::TString out;
    Tolvik::append_money(out, static_cast<int64_t>(value));
    std::printf("[%s]\n", out.c_str());
    return 0;
}
