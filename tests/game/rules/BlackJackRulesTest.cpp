// The casino's own blackjack: card values (an ace is valued once, when it comes), the
// outcome of a game, and whole games on the reel with the turn order card by card: the dealer
// draws after each card of the player until 17 or more, a tie goes to the player, a player
// above 21 loses at once.
#include "FakeSideGameView.h"
#include "GameplayTestSupport.h"

#include "game/rules/BlackJackRules.h"

#include <string>

namespace Tolvik {
namespace {

// Builds a hand from ranks, all hearts because the suit plays no part in the score. stood marks
// the hand as standing, which the outcome needs before it can compare scores.
BlackJackHand hand_of(std::initializer_list<int32_t> ranks, bool stood)
{
    BlackJackHand hand;
    for (int32_t rank : ranks)
        hand.add(Card {suit_hearts, rank, false});
    if (stood)
        hand.stand();
    return hand;
}

TEST(BlackJackHandTest, ACardsValueIsFixedWhenItComes)
{
    struct Case {
        const char* name;
        std::initializer_list<int32_t> ranks;
        unsigned score;
    };
    const Case cases[] = {
        {"number cards count their rank", {2, 9, 10}, 21},
        {"pictures count 10", {rank_jack, rank_queen, rank_king}, 30},
        {"a first ace counts 11", {rank_ace}, 11},
        {"an ace that keeps 21 counts 11", {rank_king, rank_ace}, 21},
        {"an ace that would pass 21 counts 1", {rank_king, 5, rank_ace}, 16},
        {"a second ace counts 1", {rank_ace, rank_ace}, 12},
        {"ace, six, ten: the ace is not counted again", {rank_ace, 6, 10}, 27},
    };
    // Worked cases: ace, 6, 10 counts the ace as 11 when it comes, then 17, then 27, and the ace
    // is never counted again as 1. King, 5, ace: after 15 an ace worth 11 would make 26, so it
    // counts 1, giving 16.
    for (const Case& c : cases)
        EXPECT_EQ(hand_of(c.ranks, false).score(), c.score) << c.name;
}

TEST(BlackJackHandTest, TheOutcomeChecksBustsFirstAndGivesATieToThePlayer)
{
    struct Case {
        const char* name;
        BlackJackHand player;
        BlackJackHand dealer;
        BlackJackOutcome outcome;
        bool wins;
    };
    using O = BlackJackOutcome;
    const Case cases[] = {
        {"tie at 18, both standing", hand_of({10, 8}, true), hand_of({9, 9}, true), O::player_not_lower, true},
        {"player higher", hand_of({10, 9}, true), hand_of({10, 7}, true), O::player_not_lower, true},
        {"player lower", hand_of({10, 7}, true), hand_of({10, 9}, true), O::player_lower, false},
        {"dealer above 21", hand_of({10, 5}, false), hand_of({10, 6, 8}, false), O::dealer_bust, true},
        {"player above 21", hand_of({10, 6, 8}, false), hand_of({10, 7}, true), O::player_bust, false},
        // Never reached in play (every card is checked as it comes); the dealer's bust is seen first.
        {"both above 21", hand_of({10, 6, 8}, false), hand_of({10, 6, 9}, false), O::dealer_bust, true},
        {"only the player stands", hand_of({10, 8}, true), hand_of({10, 5}, false), O::open, false},
        {"only the dealer stands", hand_of({10, 5}, false), hand_of({10, 8}, true), O::open, false},
    };
    // player_wins is true only for player_not_lower and dealer_bust; a lower player, a player bust
    // and an open game all give false.
    for (const Case& c : cases) {
        EXPECT_EQ(blackjack_outcome(c.player, c.dealer), c.outcome) << c.name;
        EXPECT_EQ(player_wins(blackjack_outcome(c.player, c.dealer)), c.wins) << c.name;
    }
}

class BlackJackRulesTest : public test::GameplayFixture {
protected:
    // Starts mode 0 with bet 2, multiplier 5 and multiplier2 1, so the change in multiplier2 after
    // a game shows whether it was won.
    void SetUp() override
    {
        start(0);
        game().bet = 2;
        game().multiplier = 5;
        game().multiplier2 = 1;
        rules.enter(nullptr);
    }

    // Plays a game: the player's decisions ('h' hit, 's' stand) as the player is asked, the
    // reel's cards in the order they are dealt. Returns the cards as they reached the hands,
    // "P10 D7 …", until the result (at most a minute).
    std::string play(const std::string& decisions, std::initializer_list<int32_t> cards)
    {
        // Each decision becomes a press of the view's card or rest button, and the rules take the
        // presses in order as they ask the player.
        for (char decision : decisions)
            view.presses.push_back(decision == 'h' ? "card" : "rest");
        auto next_card = cards.begin();
        std::string log;
        size_t counts[2] = {0, 0};
        // 3600 frames of 1/60 s is one minute of play; the loop stops as soon as the view reports
        // a result.
        for (int frame = 0; frame < 3600 && view.results.empty(); ++frame) {
            const BlackJackRules::Phase before = rules.phase();
            rules.update(1.0f / 60.0f);
            // A card is being dealt when the phase has just changed to a player or dealer card
            // phase. The reel's target rank is overwritten at that moment, so the dealt card is
            // the scripted one; once the script runs out, the reel's own card stays.
            const bool dealt = rules.phase() != before
                && (rules.phase() == BlackJackRules::phase_player_card || rules.phase() == BlackJackRules::phase_dealer_card);
            if (dealt && next_card != cards.end())
                rules.reel().target().rank = *next_card++;
            // A hand whose count has grown since the last frame gets its newest card logged, P for
            // hand 0 and D for hand 1, so the log follows the order of dealing. An ace logs as its
            // rank number, 14.
            for (size_t h = 0; h < 2; ++h) {
                const BlackJackHand& hand = rules.hand(static_cast<BlackJackRules::Hand>(h));
                if (hand.count() > counts[h]) {
                    log += (log.empty() ? "" : " ") + std::string(h == 0 ? "P" : "D")
                        + std::to_string(hand.card(hand.count() - 1).rank);
                    counts[h] = hand.count();
                }
            }
        }
        return log;
    }

    test::FakeSideGameView view;
    BlackJackRules rules {controller, view};
};

TEST_F(BlackJackRulesTest, GamesTakeTurnsCardByCardAndEndAsTheRulesSay)
{
    struct Case {
        const char* name;
        std::string decisions;
        std::initializer_list<int32_t> cards;
        const char* turns;
        bool won;
        unsigned player_score;
        unsigned dealer_score;
    };
    const Case cases[] = {
        {"the dealer stands on 17; 18 beats it", "hhs", {10, 10, 8, 7}, "P10 D10 P8 D7", true, 18, 17},
        {"a tie at 18 goes to the player", "hhs", {10, 10, 8, 8}, "P10 D10 P8 D8", true, 18, 18},
        {"a lower score loses", "hhs", {10, 10, 7, 9}, "P10 D10 P7 D9", false, 17, 19},
        {"a player above 21 loses at once, before the dealer draws", "hhh", {10, 10, 5, 2, 9},
            "P10 D10 P5 D2 P9", false, 24, 12},
        {"after the player stands the dealer draws to 17 and may bust", "hhs", {10, 5, 8, 5, 4, 9},
            "P10 D5 P8 D5 D4 D9", true, 18, 23},
        {"the player hits on after the dealer stands", "hhhhs", {5, 10, 5, 8, 5, 6},
            "P5 D10 P5 D8 P5 P6", true, 21, 18},
        {"ace, six, ten: 27, the ace is not counted again", "hhh", {rank_ace, 2, 6, 3, 10},
            "P14 D2 P6 D3 P10", false, 27, 5},
        {"a dealer above 21 loses while the player still plays", "hhh", {4, 10, 3, 6, 2, 8},
            "P4 D10 P3 D6 P2 D8", true, 9, 24},
    };
    for (const Case& c : cases) {
        // SetUp runs again and the view is replaced, so each case starts with a fresh game and no
        // presses or results left from the case before. Worked case: hhs with 10, 10, 8, 7 deals
        // P10 D10 P8, giving 18, then D7, giving 17, where the dealer stops; the player then
        // stands, and 18 beats 17.
        SetUp();
        view = test::FakeSideGameView();
        const std::string turns = play(c.decisions, c.cards);
        EXPECT_EQ(turns, c.turns) << c.name;
        ASSERT_EQ(view.results.size(), 1u) << c.name;
        EXPECT_EQ(view.results[0], c.won) << c.name;
        EXPECT_EQ(rules.hand(BlackJackRules::player).score(), c.player_score) << c.name;
        EXPECT_EQ(rules.hand(BlackJackRules::dealer).score(), c.dealer_score) << c.name;
        // A win raises multiplier2 from 1 to 3, and a loss leaves it at 1.
        EXPECT_EQ(game().multiplier2, c.won ? 3 : 1) << c.name;
    }
}

} // namespace
} // namespace Tolvik
