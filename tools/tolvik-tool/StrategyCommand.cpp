// tolvik-tool strategy and hold-values: the hold analyser's strategy chart, and the
// values of the holds of dealt hands (near-exact, or exact for test fixtures).
#include "Commands.h"
#include "NumberArgument.h"

#include "core/Random.h"
#include "game/rules/GameModes.h"
#include "game/rules/HoldAnalyser.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Tolvik::Card;
using Tolvik::CardSet;
using Tolvik::Hand;
using Tolvik::HoldAdvice;
using Tolvik::HoldAnalyser;
using ToolCommands::fail;
using ToolCommands::parse_number;

// Upper bound for --deals in hold-values.
constexpr unsigned long long most_deals = 100'000;

// The card as the eval command reads it: 2..10, J, Q, K or A, then C, S, H or D.
std::string card_text(const Card& card)
{
    // Ranks run from 2 to 14 (ace), hence the index rank - 2; suits index 0 to 3. Rank 12 with
    // suit 2 gives "QH".
    static constexpr const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static constexpr char suits[] = "CSHD";
    return std::string(ranks[card.rank - 2]) + suits[card.suit];
}

// A name for the cards a hold keeps, as players read a strategy chart.
class HoldPattern {
public:
    explicit HoldPattern(const std::vector<Card>& held);
    std::string name() const;

private:
    std::string made_hand() const;
    std::string draw() const;

    std::vector<Card> held_;
    // Cards per rank (ace high); the largest group and how many groups of two.
    std::array<unsigned, Tolvik::rank_count> by_rank_ {};
    unsigned largest_ = 0;
    unsigned pairs_ = 0;
    unsigned high_cards_ = 0;
    // suited_ and royal_ start true and any card that breaks them clears them, so they stay true
    // for a single card.
    bool suited_ = true;
    bool straight_ = false;
    bool royal_ = true;
};

// pairs_ rises when a rank reaches its second card and falls at its third, so three sevens end
// with pairs_ 0 and largest_ 3.
HoldPattern::HoldPattern(const std::vector<Card>& held)
    : held_(held)
{
    // The ace is set in both masks so that a wheel draw (A, 2, 3) and a broadway draw (10, J, A)
    // can each fit a span.
    unsigned ranks_low = 0; // bit per rank, the ace counted as 1
    unsigned ranks_high = 0; // bit per rank, the ace counted as 14
    for (const Card& card : held_) {
        const unsigned count = ++by_rank_[static_cast<size_t>(card.rank)];
        largest_ = std::max(largest_, count);
        pairs_ += count == 2;
        pairs_ -= count == 3;
        high_cards_ += card.rank >= Tolvik::rank_jack;
        suited_ = suited_ && card.suit == held_.front().suit;
        royal_ = royal_ && card.rank >= 10;
        ranks_high |= 1u << card.rank;
        ranks_low |= 1u << (card.rank == Tolvik::rank_ace ? 1 : card.rank);
    }
    // Distinct cards within a span of five ranks can still make a straight.
    const auto span = [](unsigned bits) { return std::bit_width(bits) - std::countr_zero(bits) <= 5; };
    // Needs distinct ranks spanning at most five in either mask. For A, 2, 3 the high mask spans 2
    // to 14 and fails; the low mask holds bits 1 to 3, bit_width 4 minus countr_zero 1 is 3, so it
    // passes.
    straight_ = largest_ == 1 && !held_.empty() && (span(ranks_high) || span(ranks_low));
}

// Order matters: a full five-card hold and an empty hold come first, then any hold with a repeated
// rank, and only holds of distinct ranks reach draw().
std::string HoldPattern::name() const
{
    if (held_.size() == Tolvik::hand_size)
        return "all five: " + made_hand();
    if (held_.empty())
        return "draw five new cards";
    if (largest_ >= 2) {
        // Cards in the made hand: 4 for quads, 3 plus 2 for a full house, else 2 per pair. Holding
        // K, K, 4 gives grouped 2 and one kicker: "high pair and a kicker".
        const unsigned grouped = largest_ == 4 ? 4 : (largest_ == 3 ? 3 + 2 * pairs_ : 2 * pairs_);
        const size_t kickers = held_.size() - grouped;
        return made_hand() + (kickers == 0 ? "" : kickers == 1 ? " and a kicker" : " and two kickers");
    }
    return draw();
}

// Five held cards are ranked by the evaluator; fewer are ranked from the rank counts alone. names
// is indexed by that rank, so it must follow the order of the rank constants.
std::string HoldPattern::made_hand() const
{
    static constexpr const char* names[] = {"no hand", "one pair", "two pairs", "three of a kind", "straight",
        "flush", "full house", "four of a kind", "straight flush", "royal flush", "five lucky cards"};
    int32_t rank = Tolvik::hand_one_pair;
    if (held_.size() == Tolvik::hand_size) {
        Hand cards {};
        std::copy(held_.begin(), held_.end(), cards.begin());
        Tolvik::HandEvaluation evaluation;
        evaluation.evaluate(cards, false, nullptr);
        rank = evaluation.rank;
    } else if (largest_ == 4) {
        rank = Tolvik::hand_four_of_a_kind;
    } else if (largest_ == 3) {
        rank = pairs_ > 0 ? Tolvik::hand_full_house : Tolvik::hand_three_of_a_kind;
    } else if (pairs_ == 2) {
        rank = Tolvik::hand_two_pairs;
    }
    if (rank != Tolvik::hand_one_pair)
        return names[rank];
    // A one pair is high when the paired rank is a jack or above; a pair of tens is "low pair".
    for (int32_t high = Tolvik::rank_jack; high <= Tolvik::rank_ace; ++high)
        if (by_rank_[static_cast<size_t>(high)] == 2)
            return "high pair";
    return "low pair";
}

// Cards of different ranks kept for a straight or flush, or for their height.
std::string HoldPattern::draw() const
{
    // Indexed by the held count, which is 1 to 4 here because name() handles zero and five cards
    // first.
    static constexpr const char* counts[] = {"", "one", "two", "three", "four"};
    const std::string to = std::string(counts[held_.size()]) + " to a ";
    std::string name;
    // Checked from strongest to weakest; flush draws need two cards and straight draws three, else
    // the hold names only its count and high cards.
    if (suited_ && straight_ && royal_ && held_.size() > 1)
        name = to + "royal flush";
    else if (suited_ && straight_ && held_.size() > 1)
        name = to + "straight flush";
    else if (suited_ && held_.size() > 1)
        name = to + "flush";
    else if (straight_ && held_.size() > 2)
        name = to + "straight";
    else
        return std::string(counts[held_.size()]) + (held_.size() == 1 ? " card, " : " cards, ")
            + std::to_string(high_cards_) + " high";
    return name + ", " + std::to_string(high_cards_) + " high";
}

// Bit i of hold keeps hand[i]; hold 0b00101 keeps the first and third cards.
std::vector<Card> held_cards(const Hand& hand, unsigned hold)
{
    std::vector<Card> held;
    for (size_t i = 0; i < Tolvik::hand_size; ++i)
        if (hold & (1u << i))
            held.push_back(hand[i]);
    return held;
}

// Hands for which a pattern is the best hold, and the sum of their best values; the chart's figure
// is value / count.
struct PatternTally {
    uint64_t count = 0;
    double value = 0.0;
};

// Every hand of five cards a deal can give, ascending.
template <typename Visit> void for_each_deal(Visit visit)
{
    // Strictly increasing indexes visit each set of five distinct cards once, never twice in
    // another order.
    for (unsigned a = 0; a < Tolvik::deck_cards; ++a)
        for (unsigned b = a + 1; b < Tolvik::deck_cards; ++b)
            for (unsigned c = b + 1; c < Tolvik::deck_cards; ++c)
                for (unsigned d = c + 1; d < Tolvik::deck_cards; ++d)
                    for (unsigned e = d + 1; e < Tolvik::deck_cards; ++e)
                        visit(Hand {Tolvik::numbered_card(a), Tolvik::numbered_card(b), Tolvik::numbered_card(c),
                            Tolvik::numbered_card(d), Tolvik::numbered_card(e)});
}

// The chart of one draw: each pattern that is the best hold of some hand, by the
// mean value of the hands it is best for.
void print_chart(const HoldAnalyser& analyser, unsigned draws, const char* label)
{
    // The map groups hands by pattern name and gives the rows an alphabetical start.
    std::map<std::string, PatternTally> tallies;
    uint64_t decisions = 0;
    for_each_deal([&](const Hand& hand) {
        Tolvik::HandEvaluation evaluation;
        evaluation.evaluate(hand, false, nullptr);
        // A dealt straight or better is paid at once: no decision.
        if (evaluation.rank >= Tolvik::hand_straight)
            return;
        // draws is how many draws remain: 2 for the first chart, 1 for the last. best() indexes
        // both the hold mask and its value.
        const HoldAdvice advice = analyser.advise(hand, draws, 0);
        PatternTally& tally = tallies[HoldPattern(held_cards(hand, advice.best())).name()];
        ++tally.count;
        tally.value += advice.values[advice.best()];
        ++decisions;
    });
    std::vector<std::pair<std::string, PatternTally>> rows(tallies.begin(), tallies.end());
    // Ranks patterns by mean value, highest first; the stable sort keeps equal means in the map's
    // alphabetical order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.second.value / static_cast<double>(a.second.count)
            > b.second.value / static_cast<double>(b.second.count);
    });
    // Lines carry the label, place, mean value, share of decisions as a percentage, and the
    // pattern name.
    std::printf("%s decisions %" PRIu64 "\n", label, decisions);
    unsigned place = 0;
    for (const auto& [name, tally] : rows)
        std::printf("%s %u %.6f %.4f%% %s\n", label, ++place, tally.value / static_cast<double>(tally.count),
            100.0 * static_cast<double>(tally.count) / static_cast<double>(decisions), name.c_str());
}

// Reports the failure itself and returns null, so callers only return 1.
std::unique_ptr<HoldAnalyser> build_analyser()
{
    std::unique_ptr<HoldAnalyser> analyser = HoldAnalyser::build();
    if (!analyser)
        fail("out of memory for the hold analyser's tables");
    return analyser;
}

// A deal as the table makes it: five independent cards from the game's generator, no card twice.
Hand deal()
{
    // Each card is redrawn until it differs from the cards before it, so the hand never holds a
    // card twice.
    Hand hand;
    for (size_t i = 0; i < hand.size(); ++i) {
        do
            Tolvik::draw_random_card(hand[i]);
        while (std::find(hand.begin(), hand.begin() + static_cast<long>(i), hand[i])
            != hand.begin() + static_cast<long>(i));
    }
    return hand;
}

} // namespace

int ToolCommands::strategy(int argc, char** argv)
{
    unsigned long long mode = Tolvik::open_mode;
    // Only --mode is accepted, always as a name and value pair.
    for (int i = 0; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") != 0)
            return fail("strategy: unknown option %s", argv[i]);
        if (i + 1 == argc)
            return fail("strategy: --mode needs a value");
        if (!parse_number(argv[i + 1], 0, Tolvik::mode_count - 1, mode))
            return fail("strategy: --mode must be 0, 1, 2 or 3, not %s", argv[i + 1]);
    }
    const std::unique_ptr<HoldAnalyser> analyser = build_analyser();
    if (!analyser)
        return 1;
    std::printf("mode %llu\n", mode);
    print_chart(*analyser, 2, "first");
    print_chart(*analyser, 1, "last");
    return 0;
}

int ToolCommands::holdValues(int argc, char** argv)
{
    unsigned long long deals = 0;
    unsigned long long seed = 1;
    bool exact = false;
    // --exact is a flag; every other option consumes the next argument as its value.
    for (int i = 0; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--exact") == 0) {
            exact = true;
            continue;
        }
        if (i + 1 == argc)
            return fail("hold-values: %s needs a value", option);
        const char* text = argv[++i];
        if (std::strcmp(option, "--deals") == 0) {
            if (!parse_number(text, 1, most_deals, deals))
                return fail("hold-values: --deals must be 1 to %llu, not %s", most_deals, text);
        } else if (std::strcmp(option, "--seed") == 0) {
            if (!parse_number(text, 0, UINT32_MAX, seed))
                return fail("hold-values: --seed must be 0 to %" PRIu32 ", not %s", UINT32_MAX, text);
        } else {
            return fail("hold-values: unknown option %s", option);
        }
    }
    if (deals == 0)
        return fail("hold-values: --deals N is required");
    const std::unique_ptr<HoldAnalyser> analyser = build_analyser();
    if (!analyser)
        return 1;
    // Seeds the game's generator, so the same seed repeats the same sequence of deals.
    JX::seed(static_cast<uint32_t>(seed));
    for (unsigned long long n = 0; n < deals; ++n) {
        const Hand hand = deal();
        // The exact path is for test fixtures; advise with two draws gives the near-exact values.
        const HoldAdvice advice = exact ? analyser->exact_first_draw(hand, 0) : analyser->advise(hand, 2, 0);
        for (const Card& card : hand)
            std::printf("%s ", card_text(card).c_str());
        for (double value : advice.values)
            std::printf(" %.9f", value);
        std::printf("\n");
        // Flushed per deal so each line appears as soon as its values are known.
        std::fflush(stdout);
    }
    return 0;
}
