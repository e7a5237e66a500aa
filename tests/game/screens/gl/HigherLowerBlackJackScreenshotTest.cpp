// Higher or lower and blackjack as the player sees them: the real window, the build's
// resource folder and Mesa's software renderer. Each game is entered from the poker table and
// played: the card to beat between the arrow cards, a guess with the other arrow dimmed, the
// win; the two hands fanned in their areas, the dealer's turn and the win. Each is kept as a
// screenshot at 16:9 and at 4:3 and checked at a few known places.
#include "AllocationCounter.h"
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameModes.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/sidegames/BiggerSmaller.h"
#include "game/screens/sidegames/BlackJack.h"
#include "layout/Layout.h"

#include <iterator>
#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

class HigherLowerBlackJackScreenshotTest : public ScreenshotTest {
protected:
    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(hilo = new BiggerSmaller);
        manager->RegisterState(blackjack = new BlackJack);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
    }

    void OpenAt(const char* size)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        SwitchTo(screen_poker);
    }
    // A poker win of 3 with the hand's multiplier 5 goes on to the side game.
    void SwitchTo(int screen)
    {
        GameplayRecord& game = GameplayController::live().game();
        game.bet = 3;
        game.multiplier = 5;
        game.multiplier2 = 1;
        manager->SwitchTo(screen);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen; }));
    }

    static bool Takes(JX::GameState& state) { return MainOf(state).inputEnabled && !state.Children().Current(); }

    // A mouse press on a button, let go once the game has taken it.
    void Press(JX::GameState& state, const std::string& button)
    {
        MainOf(state).SetVariableInt((button + "_down").c_str(), 1);
        RunUntil([&] { return !Takes(state); }, 2.0f);
        MainOf(state).SetVariableInt((button + "_down").c_str(), 0);
    }

    // The reel runs on to card: a reel that has already passed its old target once would
    // otherwise keep turning past the new one.
    static void Aim(Slot& reel, const Card& card)
    {
        reel.target() = card;
        reel.start();
    }

    BiggerSmaller* hilo = nullptr;
    BlackJack* blackjack = nullptr;
};

TEST_P(HigherLowerBlackJackScreenshotTest, HigherOrLowerAndBlackjackFromTheFirstCardToTheWin)
{
    const std::string suffix = std::string("_") + GetParam().name;
    OpenAt(GetParam().size);

    SwitchTo(screen_bigger_smaller);
    Aim(hilo->rules().reel(), Card {suit_hearts, 9, false});
    ASSERT_TRUE(RunUntil([&] { return Takes(*hilo); }));
    RunFor(0.5f);
    const auto waiting = Shot("higherlower_waiting" + suffix);
    // The nine's white face in the reel, the deep red arrow cards on either side.
    EXPECT_TRUE(Ivory(At(waiting, 600, 250)));
    EXPECT_TRUE(DeepRed(At(waiting, 270, 230)));
    EXPECT_TRUE(DeepRed(At(waiting, 1010, 230)));

    Press(*hilo, "lower");
    Aim(hilo->rules().reel(), Card {suit_spades, 4, false});
    RunFor(0.2f);
    const auto guessed = Shot("higherlower_guessed" + suffix);
    // Lower was chosen: the higher arrow card is dimmed, the felt shows through its red.
    EXPECT_TRUE(DeepRed(At(guessed, 270, 230)));
    EXPECT_FALSE(DeepRed(At(guessed, 1010, 230)));
    ASSERT_TRUE(RunUntil([&] { return hilo->Children().CurrentId() == screen_side_game_won; }));
    RunFor(0.8f);
    Shot("higherlower_won" + suffix);
    MainOf(*hilo->Children().Current()).SetVariableInt("cashin_click", 1);
    ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen_poker; }));

    SwitchTo(screen_blackjack);
    BlackJackRules& rules = blackjack->rules();
    // The player draws 5, 4, 3, 2, 6 (two rows in the hand); the bank 10 and 7, and stands.
    const int32_t player[] = {5, 4, 3, 2, 6};
    const int32_t bank[] = {10, 7};
    size_t next_bank = 0;
    for (int32_t rank : player) {
        ASSERT_TRUE(RunUntil([&] { return Takes(*blackjack); }));
        Press(*blackjack, "card");
        Aim(rules.reel(), Card {rank % 2 ? suit_hearts : suit_clubs, rank, false});
        if (next_bank < std::size(bank)) {
            ASSERT_TRUE(RunUntil([&] { return rules.phase() == BlackJackRules::phase_dealer_card; }));
            Aim(rules.reel(), Card {suit_diamonds, bank[next_bank++], false});
            if (next_bank == 1) {
                RunFor(0.15f);
                Shot("blackjack_dealer_turn" + suffix);
            }
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Takes(*blackjack); }));
    RunFor(0.3f);
    const auto hands = Shot("blackjack_hands" + suffix);
    EXPECT_EQ(MainOf(*blackjack).GetVariable("score0").toInt(), 20);
    EXPECT_EQ(MainOf(*blackjack).GetVariable("score1").toInt(), 17);
    // The player's first card shows its corner; the bank's hand is dimmed on the player's turn.
    EXPECT_TRUE(Ivory(At(hands, 215, 380)));
    EXPECT_FALSE(Ivory(At(hands, 895, 380)));
    Press(*blackjack, "rest");
    ASSERT_TRUE(RunUntil([&] { return blackjack->Children().CurrentId() == screen_side_game_won; }));
    RunFor(0.8f);
    Shot("blackjack_won" + suffix);
}

TEST_F(HigherLowerBlackJackScreenshotTest, FramesOfASpinningGuessAndOfAWaitingHandAllocateNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");

    SwitchTo(screen_bigger_smaller);
    ASSERT_TRUE(RunUntil([&] { return Takes(*hilo); }));
    Press(*hilo, "higher");
    for (int pass = 0; pass < 100; ++pass)
        hilo->rules().reel().add_pass();
    RunFor(0.3f);
    EXPECT_EQ(AllocationsInFrames(), 0u);
    EXPECT_TRUE(hilo->rules().reel().is_spinning());

    SwitchTo(screen_blackjack);
    ASSERT_TRUE(RunUntil([&] { return Takes(*blackjack); }));
    RunFor(0.3f);
    EXPECT_EQ(AllocationsInFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HigherLowerBlackJackScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
