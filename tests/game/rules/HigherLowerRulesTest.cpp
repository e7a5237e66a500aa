// Higher or lower: which guesses lose, that the next card never ties, and a guess played
// through the reel to the win (second multiplier raised by one) or the loss.
#include "FakeSideGameView.h"
#include "GameplayTestSupport.h"

#include "core/Random.h"
#include "game/rules/HigherLowerRules.h"

namespace Tolvik {
namespace {

using Choice = HigherLowerRules::Choice;

// A guess loses only when the next card moves the opposite way. The rows include the edges, a 2
// and an ace, where the ace ranks above the king.
TEST(HigherLowerOutcome, AGuessLosesOnlyWhenTheNextCardGoesTheOtherWay)
{
    struct Case {
        const char* name;
        Choice choice;
        int32_t previous;
        int32_t next;
        bool lost;
    };
    const Case cases[] = {
        {"higher on 7, then 9", HigherLowerRules::higher, 7, 9, false},
        {"higher on 7, then 5", HigherLowerRules::higher, 7, 5, true},
        {"lower on 7, then 5", HigherLowerRules::lower, 7, 5, false},
        {"lower on 7, then 9", HigherLowerRules::lower, 7, 9, true},
        {"higher on a 2, then an ace", HigherLowerRules::higher, 2, rank_ace, false},
        {"higher on a 2, then a 3", HigherLowerRules::higher, 2, 3, false},
        {"lower on an ace, then a 2", HigherLowerRules::lower, rank_ace, 2, false},
        {"lower on an ace, then a king", HigherLowerRules::lower, rank_ace, rank_king, false},
        {"higher on a king, then an ace", HigherLowerRules::higher, rank_king, rank_ace, false},
        {"lower on a 3, then a 2", HigherLowerRules::lower, 3, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HigherLowerRules::guess_lost(c.choice, c.previous, c.next), c.lost) << c.name;
}

TEST(HigherLowerOutcome, TheNextCardNeverHasTheRankShown)
{
    // The fixed seed makes the draws repeat from run to run. Each shown rank from 2 to the ace
    // gets 200 draws, and every next card must lie in that range and differ from the shown rank,
    // so a guess can never tie.
    JX::seed(5);
    for (int32_t previous = 2; previous <= rank_ace; ++previous) {
        for (int i = 0; i < 200; ++i) {
            Card next;
            HigherLowerRules::draw_next_card(next, previous);
            ASSERT_NE(next.rank, previous);
            ASSERT_GE(next.rank, 2);
            ASSERT_LE(next.rank, rank_ace);
        }
    }
}

class HigherLowerRulesTest : public test::GameplayFixture {
protected:
    void SetUp() override
    {
        // Bet 3, multiplier 4 and second multiplier 1 make the win easy to predict: a right guess
        // gives 3 × 4 × 2. enter starts the first card spinning in.
        start(0);
        game().bet = 3;
        game().multiplier = 4;
        game().multiplier2 = 1;
        rules.enter(nullptr);
    }

    // Frames of 1/60 s until the reel rests (at most ten seconds).
    bool settle()
    {
        // 600 frames of 1/60 s give ten seconds. Returning false lets the caller assert instead of
        // looping forever on a reel that never stops.
        for (int frame = 0; frame < 600; ++frame) {
            rules.update(1.0f / 60.0f);
            if (!rules.reel().is_spinning())
                return true;
        }
        return false;
    }

    // Guesses against the card shown; the reel runs to next. True when a result came.
    void guess(const char* button, int32_t next)
    {
        // The queued press is taken by the next update, which must start the reel. The target rank
        // is overwritten while spinning, so the test decides which card the reel lands on.
        view.presses.push_back(button);
        rules.update(1.0f / 60.0f);
        ASSERT_TRUE(rules.reel().is_spinning()) << "the press starts the reel";
        rules.reel().target().rank = next;
        ASSERT_TRUE(settle());
        // One more frame runs on the rested reel before the caller reads results, buttons and
        // ranks.
        rules.update(1.0f / 60.0f);
    }

    test::FakeSideGameView view;
    HigherLowerRules rules {controller, view};
};

TEST_F(HigherLowerRulesTest, TheFirstCardSpinsInWithBothButtonsLitAndNoInput)
{
    // While the first card spins in, both buttons show as chosen and input stays off. The first
    // card settles no guess, and input turns on only in the frame after the reel rests.
    EXPECT_EQ(view.states["lower"], HigherLowerRules::button_chosen);
    EXPECT_EQ(view.states["higher"], HigherLowerRules::button_chosen);
    rules.update(1.0f / 60.0f);
    EXPECT_FALSE(view.input);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(view.results.empty()) << "the first card decides nothing";
    rules.update(1.0f / 60.0f);
    EXPECT_TRUE(view.input);
    EXPECT_GE(rules.reel().target().rank, 2);
}

TEST_F(HigherLowerRulesTest, ARightGuessRaisesTheSecondMultiplierAndTheCardStaysForTheNext)
{
    ASSERT_TRUE(settle());
    rules.reel().target().rank = 7;
    guess("higher", 9);
    ASSERT_EQ(view.results, std::vector<bool> {true});
    EXPECT_EQ(game().multiplier2, 2);
    EXPECT_EQ(controller.win_sum(), 3 * 4 * 2);
    EXPECT_EQ(rules.previous_rank(), 7);
    EXPECT_EQ(view.states["lower"], HigherLowerRules::button_active);
    EXPECT_EQ(view.states["higher"], HigherLowerRules::button_active);

    // Playing again: the 9 is the card to beat.
    guess("lower", 4);
    EXPECT_EQ(rules.previous_rank(), 9);
    EXPECT_EQ(view.results, (std::vector<bool> {true, true}));
    EXPECT_EQ(game().multiplier2, 3);
}

// Hurried, the reel rests in one frame on the card it was running to, and the guess is settled
// in that frame.
TEST_F(HigherLowerRulesTest, AHurriedReelSettlesTheGuessInOneFrame)
{
    // Hurrying makes the reel rest in the very next frame, both for the opening spin and for a
    // guess. After the result is settled, nothing is left to hurry.
    EXPECT_TRUE(rules.hurryable()) << "the first card spins in";
    rules.hurry();
    rules.update(1.0f / 60.0f);
    EXPECT_FALSE(rules.reel().is_spinning());
    rules.reel().target().rank = 7;
    view.presses.push_back("higher");
    rules.update(1.0f / 60.0f);
    ASSERT_TRUE(rules.reel().is_spinning());
    rules.reel().target().rank = 9;
    rules.hurry();
    rules.update(1.0f / 60.0f);
    EXPECT_FALSE(rules.reel().is_spinning());
    EXPECT_EQ(rules.reel().target().rank, 9);
    EXPECT_EQ(view.results, std::vector<bool> {true});
    EXPECT_EQ(game().multiplier2, 2);
    EXPECT_FALSE(rules.hurryable());
}

TEST_F(HigherLowerRulesTest, AWrongGuessLosesAndReturnsToTheTableOnceUncovered)
{
    ASSERT_TRUE(settle());
    rules.reel().target().rank = 7;
    view.presses.push_back("lower");
    rules.update(1.0f / 60.0f);
    EXPECT_EQ(view.states["lower"], HigherLowerRules::button_chosen);
    EXPECT_EQ(view.states["higher"], HigherLowerRules::button_hidden) << "the other direction goes";
    rules.reel().target().rank = 12;
    view.covering = true;
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.results, std::vector<bool> {false});
    EXPECT_EQ(game().multiplier2, 1);
    rules.update(1.0f / 60.0f);
    EXPECT_EQ(view.returns, 0) << "the loss screen is still open";
    EXPECT_FALSE(view.input);
    view.covering = false;
    rules.update(1.0f / 60.0f);
    EXPECT_GE(view.returns, 1);
}

} // namespace
} // namespace Tolvik
