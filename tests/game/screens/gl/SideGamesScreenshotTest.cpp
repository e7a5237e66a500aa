// The card roulette and find the queen as the player sees them: the real window, the build's
// resource folder and Mesa's software renderer. Each game is entered straight from the splash,
// played from the choice through the spinning wheel or the shuffle to its result, kept as
// screenshots at 16:9 and at 4:3 and checked at a few known places; and a frame of the spinning
// wheel and of the shuffle in full motion allocates nothing. The roulette's suit fields are
// looked at with the four-colour cards on.
#include "AllocationCounter.h"
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "appcore/FourColourCards.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/sidegames/Roulette.h"
#include "game/screens/sidegames/StreetShuffle.h"
#include "layout/Layout.h"

#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

class SideGamesScreenshotTest : public ScreenshotTest {
protected:
    // A spin or a shuffle with its result may take up to a minute of the manager's clock.
    SideGamesScreenshotTest()
        : ScreenshotTest(open_mode, 60.0f)
    {
    }

    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A game in play, as the poker table starts one before any side game.
        GameplayController::live().load_mode(open_mode, false);
        set_gamble_lost(false);
    }

    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new StreetShuffle);
        manager->RegisterState(new Roulette);
    }

    // Enters a side game with a win of 10 × 3 at stake.
    template <typename Screen>
    Screen* Enter(int id)
    {
        GameplayController& game = GameplayController::live();
        game.game().bet = 10;
        game.game().multiplier = 3;
        game.game().multiplier2 = 1;
        manager->SwitchTo(id);
        EXPECT_TRUE(RunUntil([&] { return CurrentId() == id && !manager->GetStates().IsSwitching(); }));
        RunFor(0.8f);
        return static_cast<Screen*>(manager->GetStates().Current());
    }

    int SubScreen() const { return manager->GetStates().Current()->Children().CurrentId(); }
    JX::Layout& Main() const { return MainOf(*manager->GetStates().Current()); }

    // The roulette's wheel turning with a bet on red, kept turning for a while.
    Roulette* Spin()
    {
        auto* roulette = Enter<Roulette>(screen_roulette);
        Main().GetVariable("bet") = "red_1";
        RunFor(0.3f);
        Main().SetVariableInt("start_click", 1);
        EXPECT_TRUE(RunUntil([&] { return roulette->phase() == Roulette::phase_spinning; }, 2.0f));
        roulette->wheel().spin(180.0f);
        return roulette;
    }
    // Find the queen started and in the middle of its swaps.
    StreetShuffle* Shuffle()
    {
        auto* shuffle = Enter<StreetShuffle>(screen_street_shuffle);
        Main().SetVariableInt(StreetShuffle::start_trigger, StreetShuffle::started);
        EXPECT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_shuffling; }, 2.0f));
        return shuffle;
    }
};

bool Dark(Pixel p)
{
    return p[0] < 70 && p[1] < 70 && p[2] < 70;
}

TEST_P(SideGamesScreenshotTest, BothGamesFromTheChoiceToTheResult)
{
    const std::string suffix = std::string("_") + GetParam().name;
    OpenWindowAt(GetParam().size);

    auto* roulette = Enter<Roulette>(screen_roulette);
    const auto choose = Shot("roulette_choose" + suffix);
    // The card under the pointer shows its ivory face; the red field of the board is red.
    EXPECT_TRUE(Ivory(At(choose, 722, 280)));
    EXPECT_TRUE(DeepRed(At(choose, 95, 548)));
    EXPECT_TRUE(Dark(At(choose, 95, 646)));
    Main().GetVariable("bet") = "red_3";
    RunFor(0.5f);
    Shot("roulette_bet" + suffix);
    Main().SetVariableInt("start_click", 1);
    ASSERT_TRUE(RunUntil([&] { return roulette->phase() == Roulette::phase_spinning; }, 2.0f));
    RunFor(1.1f);
    Shot("roulette_spinning" + suffix);
    ASSERT_TRUE(RunUntil([&] { return SubScreen() >= 0; }));
    RunFor(0.8f);
    const bool won = SubScreen() == screen_side_game_won;
    Shot(std::string(won ? "roulette_won" : "roulette_lost") + suffix);
    // Collected, or drained: either way the game goes back to the table.
    if (won)
        manager->GetStates().Current()->Children().Current()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt(
            "cashin_click", 1);
    ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }))
        << "screen " << CurrentId() << ", switching " << manager->GetStates().IsSwitching() << ", lost "
        << gamble_lost() << ", time " << manager->GetTotalTime();

    set_gamble_lost(false);
    auto* shuffle = Enter<StreetShuffle>(screen_street_shuffle);
    const auto ready = Shot("streetshuffle_ready" + suffix);
    // Before the start the cards lie face up: the red queen in the middle, ivory round her
    // red portrait, so the player sees where she starts.
    EXPECT_TRUE(DeepRed(At(ready, 640, 370)));
    EXPECT_TRUE(Ivory(At(ready, 700, 240)));
    Main().SetVariableInt(StreetShuffle::start_trigger, StreetShuffle::started);
    ASSERT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_shuffling; }, 2.0f));
    RunFor(1.13f);
    Shot("streetshuffle_shuffling" + suffix);
    ASSERT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_choose; }));
    RunFor(0.5f);
    const auto chosen = Shot("streetshuffle_choose" + suffix);
    // The shuffle turned the cards face down: the middle one's back is dark.
    EXPECT_TRUE(Dark(At(chosen, 600, 240)));
    Main().SetVariableInt("selected_card", CardShuffle::queen);
    RunFor(1.5f);
    const auto open = Shot("streetshuffle_open" + suffix);
    // The queen of hearts, lifted where the queen ended up: an ivory face.
    const float queen_x = 390.0f + 250.0f * static_cast<float>(shuffle->shuffle().record(CardShuffle::queen).place);
    EXPECT_TRUE(Ivory(At(open, queen_x - 60, 200)));
    ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_side_game_won; }));
    RunFor(0.8f);
    Shot("streetshuffle_won" + suffix);
}

TEST_F(SideGamesScreenshotTest, AFrameOfTheSpinningWheelAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenWindowAt("960 x 640");
    Roulette* roulette = Spin();
    RunFor(0.5f);
    EXPECT_EQ(AllocationsInFrames(), 0u);
    EXPECT_EQ(roulette->phase(), Roulette::phase_spinning) << "the wheel was still turning";
}

// The wheel turns under a still frame: each retained frame redraws the wheel's part and must
// show what a full redraw draws, at full HD too.
TEST_F(SideGamesScreenshotTest, EveryRetainedFrameOfTheSpinningWheelIsWhatAFullRedrawDraws)
{
    OpenWindowAt("1920 x 1080");
    Spin();
    EXPECT_GT(FramesRetainedAsDrawnInFull("retained_roulette_spinning_1920", 12), 8) << "most frames redraw only a part of the window";
}

TEST_F(SideGamesScreenshotTest, AFrameOfTheShuffleAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenWindowAt("960 x 640");
    StreetShuffle* shuffle = Shuffle();
    // Short frames of game time, so that the swaps outlast the measurement on a slow driver.
    manager->SetFixedFrameStep(1.0f / 600.0f);
    RunFor(0.05f);
    EXPECT_EQ(AllocationsInFrames(), 0u);
    EXPECT_EQ(shuffle->phase(), StreetShuffle::phase_shuffling) << "the cards were still moving";
}

TEST_F(SideGamesScreenshotTest, TheRoulettesClubsAndDiamondsFieldsTakeTheFourColourCardsColours)
{
    // The settings are the process's own: the next test finds the two-colour cards.
    struct TwoColoursAfterwards {
        ~TwoColoursAfterwards() { JX::Settings::instance().set(JX::fourColourCards.key, "0"); }
    } restore;
    const auto blue = [](Pixel p) { return p[2] > p[0] + 50 && p[2] > p[1] + 30; };
    const auto green = [](Pixel p) { return p[1] > p[0] + 30 && p[1] > p[2] + 20; };
    OpenWindowAt("1280 x 720");
    Enter<Roulette>(screen_roulette);
    // Left of each suit's mark: diamonds and hearts in the red row, spades and clubs in the black.
    const auto two = Shot("roulette_two_colours");
    EXPECT_TRUE(DeepRed(At(two, 270, 548))) << "diamonds";
    EXPECT_TRUE(Dark(At(two, 442, 646))) << "clubs";

    JX::Settings::instance().setBool(JX::fourColourCards.key, true);
    RunFor(0.5f);
    const auto four = Shot("roulette_four_colours");
    EXPECT_TRUE(blue(At(four, 270, 548))) << "diamonds";
    EXPECT_TRUE(DeepRed(At(four, 442, 548))) << "hearts";
    EXPECT_TRUE(Dark(At(four, 270, 646))) << "spades";
    EXPECT_TRUE(green(At(four, 442, 646))) << "clubs";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SideGamesScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
