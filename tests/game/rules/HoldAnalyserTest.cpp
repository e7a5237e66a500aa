#include "game/rules/HoldAnalyser.h"

#include "CardNotation.h"
#include "game/rules/HandInfo.h"
#include "game/rules/PokerSimulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Tolvik {
namespace {

using test::card;
using test::hand;

constexpr unsigned all_held = HoldAdvice::hold_count - 1;

class HoldAnalyserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        analyser_ = HoldAnalyser::build();
        ASSERT_NE(analyser_, nullptr);
    }
    static void TearDownTestSuite() { analyser_.reset(); }

    static std::unique_ptr<HoldAnalyser> analyser_;
};

std::unique_ptr<HoldAnalyser> HoldAnalyserTest::analyser_;

CardSet set_of(const std::vector<Card>& cards)
{
    CardSet set = 0;
    for (const Card& c : cards)
        set |= card_bit(static_cast<unsigned>(card_number(c)));
    return set;
}

TEST_F(HoldAnalyserTest, LastDrawToARoyalCountsEveryCard)
{
    // Of 47 cards: the ace of hearts (10), the nine of hearts (8), seven other hearts
    // (4), three aces and three nines (3), nine jacks, queens and kings (1).
    const HoldAdvice advice = analyser_->advise(hand("Th Jh Qh Kh 2c"), 1, 0);
    ASSERT_TRUE(advice.valid);
    EXPECT_EQ(advice.best(), 0b01111u);
    EXPECT_DOUBLE_EQ(advice.values[0b01111], 73.0 / 47.0);
    // With the ace of hearts and a jack dead, 45 cards are left and the royal is gone.
    const HoldAdvice dead = analyser_->advise(hand("Th Jh Qh Kh 2c"), 1, set_of({card("Ah"), card("Jc")}));
    EXPECT_DOUBLE_EQ(dead.values[0b01111], 62.0 / 45.0);
}

TEST_F(HoldAnalyserTest, HoldingAllFivePaysTheHandAsItIs)
{
    for (unsigned draws : {1u, 2u}) {
        const HoldAdvice flush = analyser_->advise(hand("2h 7h 9h Jh Kh"), draws, 0);
        EXPECT_EQ(flush.values[all_held], 4.0);
        const HoldAdvice high_pair = analyser_->advise(hand("Qs Qd 4c 8h 9s"), draws, 0);
        EXPECT_EQ(high_pair.values[all_held], 1.0);
        EXPECT_NE(high_pair.best(), all_held);
        EXPECT_GT(high_pair.cost(all_held), 0.0);
        EXPECT_EQ(high_pair.cost(high_pair.best()), 0.0);
    }
}

TEST_F(HoldAnalyserTest, RefusesWhatIsNoDecision)
{
    struct Case {
        const char* cards;
        unsigned draws;
        const char* dead;
    };
    const Case cases[] = {
        {"2h 3h 4h 5h --", 1, ""}, // a blank
        {"2h 3h 4h 5h L*", 1, ""}, // a lucky card
        {"2h 3h 4h 5h 5h", 1, ""}, // a card twice
        {"2h 3h 4h 5h 6c", 0, ""},
        {"2h 3h 4h 5h 6c", 3, ""},
        {"2h 3h 4h 5h 6c", 2, "6c"}, // a dead card on the table
    };
    for (const Case& c : cases) {
        const CardSet dead = *c.dead ? set_of({card(c.dead)}) : 0;
        EXPECT_FALSE(analyser_->advise(hand(c.cards), c.draws, dead).valid) << c.cards << " " << c.draws;
    }
    EXPECT_FALSE(analyser_->exact_first_draw(hand("2h 3h 4h 5h L*"), 0).valid);
}

// Every hand's pay by the table's own rating, and the sum over all draws of a hold.
class BruteForce {
public:
    BruteForce()
        : pays_(choose(deck_cards, hand_size))
    {
        visit(0, 0, hand_size, [this](CardSet set) {
            Hand cards;
            size_t i = 0;
            for (CardSet rest = set; rest != 0; rest &= rest - 1)
                cards[i++] = numbered_card(static_cast<unsigned>(std::countr_zero(rest)));
            HandEvaluation evaluation;
            const bool winning = evaluation.evaluate(cards, false, nullptr);
            pays_[subset_index(set) - subset_offsets[hand_size]]
                = static_cast<uint8_t>(winning ? hand_info(evaluation.rank).pay_multiplier : 0);
        });
    }

    double value(CardSet held, CardSet deck) const
    {
        uint64_t sum = 0;
        uint64_t draws = 0;
        visit(deck, held, hand_size - set_size(held), [&](CardSet set) {
            sum += pays_[subset_index(set) - subset_offsets[hand_size]];
            ++draws;
        });
        return static_cast<double>(sum) / static_cast<double>(draws);
    }

private:
    // Every way to add `size` cards of `from` (all 52 when 0) to base.
    template <typename Visit> static void visit(CardSet from, CardSet base, unsigned size, Visit&& each)
    {
        std::vector<unsigned> cards;
        for (unsigned n = 0; n < deck_cards; ++n)
            if (from == 0 || (from & card_bit(n)))
                cards.push_back(n);
        add(cards.data(), cards.size(), base, size, each);
    }
    template <typename Visit>
    static void add(const unsigned* cards, size_t count, CardSet base, unsigned size, Visit& each)
    {
        if (size == 0) {
            each(base);
            return;
        }
        for (size_t i = 0; i + size <= count; ++i)
            add(cards + i + 1, count - i - 1, base | card_bit(cards[i]), size - 1, each);
    }

    std::vector<uint8_t> pays_;
};

TEST_F(HoldAnalyserTest, LastDrawEqualsBruteForceEnumeration)
{
    const BruteForce brute_force;
    std::mt19937 random(39);
    for (int situation = 0; situation < 50; ++situation) {
        // Five cards on the table and up to five seen and gone (the first draw's discards).
        std::vector<unsigned> shuffled(deck_cards);
        for (unsigned n = 0; n < deck_cards; ++n)
            shuffled[n] = n;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        Hand cards;
        CardSet table = 0;
        for (size_t i = 0; i < hand_size; ++i) {
            cards[i] = numbered_card(shuffled[i]);
            table |= card_bit(shuffled[i]);
        }
        CardSet dead = 0;
        const unsigned dead_count = static_cast<unsigned>(situation % 6);
        for (unsigned i = 0; i < dead_count; ++i)
            dead |= card_bit(shuffled[hand_size + i]);
        const CardSet deck = ((CardSet {1} << deck_cards) - 1) & ~table & ~dead;

        const HoldAdvice advice = analyser_->advise(cards, 1, dead);
        ASSERT_TRUE(advice.valid);
        for (unsigned hold = 0; hold < HoldAdvice::hold_count; ++hold) {
            CardSet held = 0;
            for (size_t i = 0; i < hand_size; ++i)
                held |= hold & (1u << i) ? card_bit(static_cast<unsigned>(card_number(cards[i]))) : 0;
            EXPECT_EQ(advice.values[hold], brute_force.value(held, deck)) << "situation " << situation << " hold " << hold;
        }
    }
}

// A card as the tool writes it: 2..10, J, Q, K or A, then C, S, H or D.
Card tool_card(const std::string& text)
{
    static const std::string ranks = "23456789TJQKA";
    static const std::string suits = "CSHD";
    const char rank = text.size() == 3 ? 'T' : text[0];
    return Card {static_cast<int32_t>(suits.find(text.back())), static_cast<int32_t>(ranks.find(rank) + 2), false};
}

// Exact values of the first of two draws, made by the command in the file's first line.
TEST_F(HoldAnalyserTest, FirstDrawChoosesAsExactPlayDoes)
{
    std::ifstream in(TOLVIK_FIXTURES "/hold-analyser/first-draw-exact.txt");
    ASSERT_TRUE(in);
    std::string line;
    unsigned deals = 0;
    unsigned agreed = 0;
    double lost = 0.0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Hand cards;
        for (Card& c : cards) {
            std::string text;
            fields >> text;
            c = tool_card(text);
        }
        std::array<double, HoldAdvice::hold_count> exact {};
        for (double& value : exact)
            fields >> value;
        ASSERT_TRUE(fields) << line;

        const HoldAdvice advice = analyser_->advise(cards, 2, 0);
        ASSERT_TRUE(advice.valid);
        const double best = *std::max_element(exact.begin(), exact.end());
        const double chosen = exact[advice.best()];
        ++deals;
        agreed += chosen >= best - 1e-9;
        lost += best - chosen;
        // The near-exact values stay close to the exact ones for every hold.
        for (unsigned hold = 0; hold < HoldAdvice::hold_count; ++hold)
            EXPECT_NEAR(advice.values[hold], exact[hold], 0.1) << line << " hold " << hold;
    }
    ASSERT_GT(deals, 0u);
    EXPECT_GE(agreed, deals * 97 / 100) << agreed << " of " << deals;
    EXPECT_LE(lost / deals, 0.005);
    RecordProperty("deals", static_cast<int>(deals));
    RecordProperty("agreed", static_cast<int>(agreed));
}

// The same deals, played once with the rating's suggestions and once with the best holds.
TEST_F(HoldAnalyserTest, BestHoldsPayMoreThanTheSuggestions)
{
    const auto play = [](SimulationOptions::Hold hold) {
        SimulationOptions options;
        options.seed = 7;
        options.hold = hold;
        options.analyser = analyser_.get();
        PokerSimulation simulation(options);
        EXPECT_TRUE(simulation.play(3000));
        return simulation.report().hand_return_mean();
    };
    EXPECT_GT(play(SimulationOptions::Hold::best), play(SimulationOptions::Hold::suggested) + 0.05);
}

} // namespace
} // namespace Tolvik
