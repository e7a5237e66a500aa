/*
 * Plays many simulated poker hands through PokerSimulation and checks that each hand leaves the
 * game in a sound state. It also checks that the report's totals agree with the hands it counted,
 * that a seed fixes the whole game, and that the bet option is capped at the cash.
 * RandomPlayKeepsTheGameSound mixes hold strategies, modes and bet sizes, so that together they
 * reach lucky deals, completed pairs, bankruptcies and timeouts. PokerSimulation instances are
 * built one at a time, since they share one random generator.
 */
#include "game/rules/PokerSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace Tolvik {
namespace {

using Hold = SimulationOptions::Hold;

// What must hold after every hand, however the cards fall.
void expect_sound(const SimulatedHand& hand, const GameplayController& controller, uint64_t index)
{
    const GameplayRecord& game = controller.game();
    EXPECT_GE(game.cash, 0) << "hand " << index;
    EXPECT_GE(hand.bet, 1) << "hand " << index;
    // The bet must be at least 1 and may not exceed the cash held before the hand or the table's
    // limit. For example, with 4 cash and a limit of 10, any bet from 1 to 4 passes.
    EXPECT_LE(hand.bet, std::min(hand.cash_before, hand.bet_limit)) << "hand " << index;
    EXPECT_GE(game.frustometer, 0.0f) << "hand " << index;
    EXPECT_LE(game.frustometer, 1.0f) << "hand " << index;
    EXPECT_GE(hand.paid, 0) << "hand " << index;
    // Draws can deal more than hand_size cards, so this is a lower bound and not an exact count.
    EXPECT_GE(hand.dealt_count, hand_size) << "hand " << index << ": five cards at the deal";
    for (size_t i = 0; i < hand.dealt_count; ++i) {
        const Card& card = hand.dealt[i];
        EXPECT_FALSE(card.is_blank()) << "hand " << index;
        // Lucky cards are left out of the duplicate check, so only ordinary cards must be unique.
        if (card.is_lucky())
            continue;
        // Compares each card only with the cards after it, so each pair is checked once.
        for (size_t j = i + 1; j < hand.dealt_count; ++j)
            EXPECT_FALSE(hand.dealt[j] == card) << "hand " << index << ": a card dealt twice";
    }
}

// Long random play: the suggested holds and no holds, the open mode and a
// timed one, modest and all-in bets (which go bankrupt often and so test restarts).
TEST(PokerSimulationTest, RandomPlayKeepsTheGameSound)
{
    const struct Case {
        const char* name;
        SimulationOptions options;
        uint64_t hands;
    } cases[] = {
        {"suggested holds, all in",
            {.seed = 1, .mode = 0, .hold = Hold::suggested, .bet = SimulationOptions::max_bet}, 8000},
        {"no holds, all in", {.seed = 2, .mode = 0, .hold = Hold::none, .bet = SimulationOptions::max_bet},
            6000},
        {"no holds, bet 10, ten minutes", {.seed = 3, .mode = 1, .hold = Hold::none, .bet = 10}, 3000},
        {"suggested holds, bet 1, thirty minutes", {.seed = 4, .mode = 2, .hold = Hold::suggested, .bet = 1},
            3000},
    };
    // Only the counters for rare outcomes are summed here, because one case alone need not reach
    // all of them.
    SimulationReport all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PokerSimulation simulation(c.options);
        int64_t bets = 0;
        int64_t paid = 0;
        for (uint64_t i = 0; i < c.hands; ++i) {
            const SimulatedHand* hand = simulation.play_hand();
            ASSERT_NE(hand, nullptr) << "the table stalled at hand " << i;
            expect_sound(*hand, simulation.controller(), i);
            bets += hand->bet;
            paid += hand->paid;
            // Stops at the first failure so a broken rule does not print thousands of messages;
            // the return also skips the remaining cases.
            if (testing::Test::HasFailure())
                return;
        }
        const SimulationReport& report = simulation.report();
        EXPECT_EQ(report.hands, c.hands);
        // Each hand lands in exactly one rank bucket, so the buckets add up to the hand count.
        EXPECT_EQ(std::accumulate(report.ranks.begin(), report.ranks.end(), uint64_t {0}), c.hands);
        EXPECT_EQ(report.total_bet, bets);
        EXPECT_EQ(report.total_paid, paid);
        all.lucky_deals += report.lucky_deals;
        all.completed_pairs += report.completed_pairs;
        all.bankruptcies += report.bankruptcies;
        all.timed_out_games += report.timed_out_games;
    }
    // The run reached every way a game can turn.
    EXPECT_GT(all.lucky_deals, 0u);
    EXPECT_GT(all.completed_pairs, 0u);
    EXPECT_GT(all.bankruptcies, 0u);
    EXPECT_GT(all.timed_out_games, 0u);
}

// One simulation plays at a time: they share the process-wide random generator.
SimulationReport play_report(uint32_t seed, int64_t& final_cash)
{
    PokerSimulation simulation({.seed = seed, .mode = 0, .hold = Hold::suggested, .bet = 3});
    // play(300) reports whether all 300 hands were played.
    EXPECT_TRUE(simulation.play(300));
    final_cash = simulation.controller().game().cash;
    return simulation.report();
}

TEST(PokerSimulationTest, TheSameSeedPlaysTheSameGame)
{
    int64_t first_cash = 0;
    int64_t second_cash = 0;
    int64_t other_cash = 0;
    const SimulationReport first = play_report(5, first_cash);
    const SimulationReport second = play_report(5, second_cash);
    const SimulationReport other = play_report(6, other_cash);
    EXPECT_EQ(first.total_bet, second.total_bet);
    EXPECT_EQ(first.total_paid, second.total_paid);
    EXPECT_EQ(first.ranks, second.ranks);
    EXPECT_EQ(first.lucky_deals, second.lucky_deals);
    EXPECT_EQ(first.completed_pairs, second.completed_pairs);
    EXPECT_EQ(first.bankruptcies, second.bankruptcies);
    EXPECT_EQ(first_cash, second_cash);
    // Differing rank counts show that the seed actually changes the cards dealt.
    EXPECT_NE(other.ranks, first.ranks) << "another seed, other cards";
}

TEST(PokerSimulationTest, BetsFollowTheOption)
{
    // A first bet is clamped to min(bet option, cash), and the cash is starting_cash on the first
    // hand; max_bet and 5000 therefore both become starting_cash.
    const struct Case {
        const char* name;
        int64_t bet;
        int64_t expected_first_bet;
    } cases[] = {
        {"a bet within the cash", 7, 7},
        {"a bet above the cash is lowered to it", 5000, GameplayRecord::starting_cash},
        {"all in", SimulationOptions::max_bet, GameplayRecord::starting_cash},
    };
    for (const Case& c : cases) {
        PokerSimulation simulation({.seed = 9, .mode = 0, .hold = Hold::none, .bet = c.bet});
        const SimulatedHand* hand = simulation.play_hand();
        ASSERT_NE(hand, nullptr) << c.name;
        EXPECT_EQ(hand->cash_before, GameplayRecord::starting_cash) << c.name;
        EXPECT_EQ(hand->bet, c.expected_first_bet) << c.name;
    }
}

} // namespace
} // namespace Tolvik
