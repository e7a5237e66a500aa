// The poker table and its screens as the player sees them: the real window, the build's
// resource folder and Mesa's software renderer. A hand is played from the deal through the
// spinning reels and the win celebration to the win screen; the bet screen, the pay table and
// every result screen are opened; each is kept as a screenshot at 16:9 and at 4:3 (the waiting
// table also in German) and checked at a few known places. A hand of all four suits is looked
// at with the four-colour cards off and on.
#include "AllocationCounter.h"
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "appcore/FourColourCards.h"
#include "appcore/GameSpeed.h"
#include "appcore/ReducedMotion.h"
#include "appcore/Settings.h"
#include "game/rules/CoachMode.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameModes.h"
#include "game/rules/HoldAdvisor.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/results/YouLost.h"
#include "game/screens/results/YouWin.h"
#include "layout/Layout.h"

#include <array>
#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

using Hand5 = std::array<Card, hand_size>;

constexpr Hand5 royal_hearts {Card {2, 10}, Card {2, 11}, Card {2, 12}, Card {2, 13}, Card {2, 14}};
constexpr Hand5 low_pair {Card {0, 3}, Card {1, 3}, Card {2, 8}, Card {3, 10}, Card {0, 13}};
// A cash history of a game that rose, fell and rose again.
constexpr int64_t history[] = {1000, 1400, 900, 2600, 2100, 3300, 1800, 600, 1500, 4200, 3900, 5000};

class PokerScreenshotTest : public ScreenshotTest {
protected:
    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
    }

    // Opens the window at a size and waits at the poker table for the deal.
    void OpenAt(const char* size)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen_poker; }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        // The table's own sub-screens of the side games, for their pictures.
        table->Children().RegisterState(new YouWin(nullptr));
        table->Children().RegisterState(new YouLost(screen_side_game_lost));
        ASSERT_TRUE(RunUntil([&] { return WaitingFor(PokerRules::draws_at_deal); }));
    }

    // Deals a royal flush whose reels turn a hundred times more, and lets them spin a while.
    void SpinTheReelsLong()
    {
        Play(royal_hearts);
        for (Slot& reel : Rules().reels())
            for (int pass = 0; pass < 100; ++pass)
                reel.add_pass();
        RunFor(0.5f);
        ASSERT_FALSE(Rules().idle());
    }

    PokerRules& Rules() { return table->rules(); }
    bool WaitingFor(unsigned draws) { return TableWaits(Rules(), draws); }
    JX::Layout& TableLayout() { return MainOf(*table); }

    void Play(const Hand5& cards)
    {
        TableLayout().SetVariableInt("play_down", 1);
        const auto spinning = [&] {
            for (const Slot& reel : Rules().reels())
                if (reel.is_spinning())
                    return true;
            return false;
        };
        // Held all five, nothing spins: the press is taken once the table is busy.
        RunUntil([&] { return spinning() || !Rules().idle(); }, 2.0f);
        TableLayout().SetVariableInt("play_down", 0);
        for (size_t i = 0; i < hand_size; ++i)
            if (Rules().reels()[i].is_spinning())
                Rules().reels()[i].target() = cards[i];
    }
    void HoldAll()
    {
        for (int i = 0; i < 5; ++i)
            TableLayout().SetVariableInt(("hold" + std::to_string(i) + "_down").c_str(), 1);
    }
    int SubScreen() const { return table->Children().CurrentId(); }
    JX::GameState* Sub() const { return table->Children().Current(); }

    void SwitchToResult(int screen)
    {
        manager->SwitchTo(screen);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen; }));
        RunFor(1.0f);
    }

    // No column from left to right is lit all the way from top to bottom (design coordinates):
    // what lies above that band and what lies below it do not run into each other.
    bool ApartBetween(const std::vector<uint8_t>& frame, float top, float bottom, float left, float right) const
    {
        for (float x = left; x <= right; x += 1.0f) {
            bool lit = true;
            for (float y = top; y <= bottom && lit; y += 1.0f)
                lit = At(frame, x, y)[0] >= 120;
            if (lit)
                return false;
        }
        return true;
    }

    Poker* table = nullptr;
};

TEST_P(PokerScreenshotTest, AHandFromTheDealToTheWinAndEveryScreenOfTheTable)
{
    {
        const Shape& shape = GetParam();
        const std::string suffix = std::string("_") + shape.name;
        OpenAt(shape.size);

        const auto waiting = ShotInBothLanguages("table_waiting" + suffix);
        EXPECT_TRUE(Felt(At(waiting, 420, 620)));

        Play(royal_hearts);
        RunFor(0.25f);
        Shot("table_spinning" + suffix);

        ASSERT_TRUE(RunUntil([&] { return Rules().phase() == PokerRules::phase_celebration; }));
        RunFor(0.7f);
        const auto celebration = Shot("table_celebration" + suffix);
        // The middle card's white face under its numeral or picture.
        EXPECT_TRUE(Ivory(At(celebration, 640, 150)));

        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_poker_won; }));
        // While the win pops up, the banner's green stays between the hand's name and the
        // amount under it (at 16:9 a design pixel is a pixel of the window).
        for (int moment = 1; moment <= 5; ++moment) {
            RunFor(0.1f);
            const auto popping = Shot("you_win2_pop" + std::to_string(moment) + suffix);
            if (shape.name == std::string("16x9")) {
                EXPECT_TRUE(ApartBetween(popping, 550, 558, 540, 840)) << "title and amount touch at " << moment;
            }
        }
        RunFor(0.1f);
        const auto won = Shot("you_win2" + suffix);
        EXPECT_TRUE(Ivory(At(won, 640, 150))) << "the winning hand stays in view above the result";
        Sub()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("cashin_click", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() < 0 && WaitingFor(PokerRules::draws_at_deal); }));

        TableLayout().SetVariableInt("adjustbet_click", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_adjust_bet; }));
        RunFor(0.5f);
        Shot("bet_screen" + suffix);
        Sub()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("okay_click", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() < 0; }));

        table->status_bar().layout()->SetVariableInt("wintable", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_winning_table; }));
        RunFor(0.6f);
        Shot("winning_table" + suffix);
        Sub()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt("close_click", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() < 0; }));

        Play(low_pair);
        ASSERT_TRUE(RunUntil([&] { return WaitingFor(1); }));
        RunFor(0.4f);
        const auto dealt = Shot("table_dealt" + suffix);
        EXPECT_TRUE(Ivory(At(dealt, 640, 150)));
        EXPECT_TRUE(Ivory(At(dealt, 580, 392))) << "the lower part of the card, not held";
        HoldAll();
        RunFor(0.3f);
        const auto held = Shot("table_held" + suffix);
        EXPECT_TRUE(DeepRed(At(held, 580, 392))) << "a held card wears its tag";
        Play(low_pair);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_poker_lost; }));
        RunFor(0.5f);
        const auto lost = Shot("you_lost" + suffix);
        EXPECT_TRUE(Ivory(At(lost, 640, 150))) << "the losing hand stays in view above the result";
        ASSERT_TRUE(RunUntil([&] { return SubScreen() < 0 && WaitingFor(PokerRules::draws_at_deal); }));

        // The side games' result screens over the table.
        GameplayController::live().game().bet = 20;
        GameplayController::live().game().last_win = 10;
        table->Children().SwitchTo(screen_side_game_won);
        RunFor(0.8f);
        Shot("subgame_win" + suffix);
        table->Children().SwitchTo(-1);
        table->Children().SwitchTo(screen_side_game_lost);
        RunFor(0.3f);
        Shot("subgame_lost" + suffix);
        table->Children().SwitchTo(-1);

        FillHistory(open_mode, history);
        SwitchToResult(screen_game_over);
        // Inside the chart, between its grid lines: its light ground over the dark panel.
        EXPECT_TRUE(Light(At(Shot("gameover" + suffix), 400, 352)));

        GameplayController::live().set_current_mode(1);
        FillHistory(1, history);
        SwitchToResult(screen_game_finished);
        EXPECT_TRUE(Light(At(Shot("timeover_10" + suffix), 400, 372)));
        GameplayController::live().set_current_mode(open_mode);
    }
}

TEST_F(PokerScreenshotTest, AFrameWithSpinningReelsAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    ASSERT_NO_FATAL_FAILURE(SpinTheReelsLong());
    EXPECT_EQ(AllocationsInFrames(), 0u);
    EXPECT_FALSE(Rules().idle()) << "the reels were still spinning";
}

TEST_F(PokerScreenshotTest, AFrameWithSpinningReelsAllocatesNothingAtTurboWithReducedMotion)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    // The settings are the process's own: the next test finds them as they were.
    struct FullMotionAfterwards {
        ~FullMotionAfterwards()
        {
            JX::Settings::instance().set(JX::gameSpeedKey, "0");
            JX::Settings::instance().set(JX::reducedMotion.key, "0");
        }
    } restore;
    OpenAt("960 x 640");
    ASSERT_TRUE(JX::Settings::instance().set(JX::gameSpeedKey, "2"));
    ASSERT_TRUE(JX::Settings::instance().set(JX::reducedMotion.key, "1"));
    ASSERT_NO_FATAL_FAILURE(SpinTheReelsLong());
    EXPECT_EQ(AllocationsInFrames(), 0u);
}

TEST_F(PokerScreenshotTest, AFrameOfTheBankruptScreenWithItsChartAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    FillHistory(open_mode, history);
    SwitchToResult(screen_game_over);
    EXPECT_EQ(AllocationsInFrames(), 0u);
}

// Every hold worth its number of cards held, a pair of threes and the eight: keeping the first,
// second and third cards is best.
class KeepFirstThree final : public HoldAdvisor {
public:
    HoldAdvice advise(const Hand&, unsigned, CardSet) const override
    {
        HoldAdvice advice;
        advice.valid = true;
        for (unsigned hold = 0; hold < HoldAdvice::hold_count; ++hold)
            advice.values[hold] = hold == 0b00111 ? 1.5 : 0.01 * hold;
        advice.ranking = {7, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
            8, 6, 5, 4, 3, 2, 1, 0};
        return advice;
    }
};

// The coach's marks over a decision: kept as a picture, and their frames allocate nothing.
TEST_F(PokerScreenshotTest, TheCoachsMarksShowAndTheirFramesAllocateNothing)
{
    struct CoachOffAfterwards {
        ~CoachOffAfterwards() { JX::Settings::instance().set(coach_setting, "0"); }
    } restore;
    static const KeepFirstThree advisor;
    OpenAt("960 x 640");
    table->coach().use(&advisor);
    ASSERT_TRUE(JX::Settings::instance().set(coach_setting, "1"));
    Play(low_pair);
    ASSERT_TRUE(RunUntil([&] { return WaitingFor(1); }));
    RunFor(0.4f);
    ASSERT_EQ(TableLayout().GetVariable("coach_mark0").toInt(), 1);
    const auto hints = Shot("table_coach_hints");
    EXPECT_TRUE(Ivory(At(hints, 640, 150))) << "the cards stay in view";
    if (allocationsAreCounted()) {
        EXPECT_EQ(AllocationsInFrames(), 0u);
    }
}

// Clubs, spades, hearts and diamonds from the left, the ace of diamonds last: nothing wins.
constexpr Hand5 all_suits {Card {suit_clubs, 10}, Card {suit_spades, 9}, Card {suit_hearts, 8},
    Card {suit_diamonds, 6}, Card {suit_diamonds, 14}};

enum class Ink { black, red, green, blue, other };

Ink InkOf(Pixel p)
{
    const int r = p[0], g = p[1], b = p[2];
    if (r < 60 && g < 60 && b < 60)
        return Ink::black;
    if (r > g + 60 && r > b + 60)
        return Ink::red;
    if (g > r + 40 && g > b + 20)
        return Ink::green;
    if (b > r + 60 && b > g + 40)
        return Ink::blue;
    return Ink::other;
}

const char* NameOf(Ink ink)
{
    static const char* const names[] = {"black", "red", "green", "blue", "none"};
    return names[static_cast<size_t>(ink)];
}

class FourColourCardsTest : public PokerScreenshotTest {
protected:
    void TearDown() override
    {
        // The settings are the process's own: the next test finds the two-colour cards.
        JX::Settings::instance().set(JX::fourColourCards.key, "0");
        PokerScreenshotTest::TearDown();
    }

    static void Choose(bool four_colour)
    {
        JX::Settings::instance().setBool(JX::fourColourCards.key, four_colour);
    }

    // The ink of most pixels of each reel's large numeral or picture, as names.
    std::array<std::string, hand_size> CentreInks(const std::vector<uint8_t>& frame) const
    {
        constexpr float reel_x[hand_size] = {140, 390, 640, 890, 1140};
        std::array<std::string, hand_size> inks;
        for (size_t reel = 0; reel < hand_size; ++reel) {
            std::array<int, 5> counts {};
            for (float y = 200; y <= 330; y += 2)
                for (float x = reel_x[reel] - 40; x <= reel_x[reel] + 40; x += 2)
                    ++counts[static_cast<size_t>(InkOf(At(frame, x, y)))];
            size_t most = 0;
            for (size_t ink = 1; ink < 4; ++ink)
                if (counts[ink] > counts[most])
                    most = ink;
            inks[reel] = NameOf(counts[most] > 20 ? static_cast<Ink>(most) : Ink::other);
        }
        return inks;
    }
};

TEST_F(FourColourCardsTest, TheTableShowsClubsGreenAndDiamondsBlueOnlyWhileChosen)
{
    using Inks = std::array<std::string, hand_size>;
    const Inks two_colours {"black", "black", "red", "red", "red"};
    const Inks four_colours {"green", "black", "red", "blue", "blue"};
    Choose(false);
    OpenAt("1280 x 720");
    Play(all_suits);
    ASSERT_TRUE(RunUntil([&] { return WaitingFor(1); }));
    RunFor(0.6f);
    EXPECT_EQ(CentreInks(Shot("table_two_colours")), two_colours);

    // The cards change in the next frame, and back again.
    Choose(true);
    RunFor(0.05f);
    EXPECT_EQ(CentreInks(Shot("table_four_colours")), four_colours);
    Choose(false);
    RunFor(0.05f);
    EXPECT_EQ(CentreInks(Shot("table_two_colours_again")), two_colours);

    // The draw spins the reels through every suit in four colours without allocating.
    Choose(true);
    ASSERT_NO_FATAL_FAILURE(SpinTheReelsLong());
    if (allocationsAreCounted()) {
        EXPECT_EQ(AllocationsInFrames(), 0u);
    }
    EXPECT_FALSE(Rules().idle()) << "the reels were still spinning";
}

// The retained frame redraws only what changed; every frame it shows must hold the very bytes a
// full redraw of the same frame gives: through the table's arrival (the fades, pictures
// arriving from the loader), the spinning reels and the win's celebration.
TEST_F(PokerScreenshotTest, EveryRetainedFrameIsWhatAFullRedrawDraws)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindowAt("960 x 640"));
    manager->SwitchTo(screen_poker);
    int partial = FramesRetainedAsDrawnInFull("retained_table_arriving", 36);
    ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen_poker; }));
    table = static_cast<Poker*>(manager->GetStates().Current());
    ASSERT_TRUE(RunUntil([&] { return WaitingFor(PokerRules::draws_at_deal); }));
    Play(royal_hearts);
    partial += FramesRetainedAsDrawnInFull("retained_table_spinning", 30);
    ASSERT_TRUE(RunUntil([&] { return Rules().phase() == PokerRules::phase_celebration; }));
    partial += FramesRetainedAsDrawnInFull("retained_table_celebration", 15);
    EXPECT_GT(partial, 40) << "most frames redraw only a part of the window";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PokerScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace

// The bankrupt screen of a game lost in one hand: its history holds the starting cash and the
// nothing left, and the chart shows the fall across its whole width, not a level line.
TEST_F(PokerScreenshotTest, TheBankruptChartShowsTheCashFallingToNothing)
{
    OpenAt("960 x 640");
    FillHistory(open_mode, std::array<int64_t, 2> {100, 0});
    SwitchToResult(screen_game_over);
    const auto shot = Shot("gameover_one_hand");
    // The row of the line's ink in a column of the chart (512 x 128 units centred on (640, 400)).
    const auto lineRow = [&](float x) {
        float darkest = 0.0f;
        int least = 3 * 255;
        for (float y = 340.0f; y <= 460.0f; y += 1.0f) {
            const Pixel p = At(shot, x, y);
            if (p[0] + p[1] + p[2] < least) {
                least = p[0] + p[1] + p[2];
                darkest = y;
            }
        }
        return darkest;
    };
    const float left = lineRow(420.0f);
    const float right = lineRow(850.0f);
    EXPECT_LT(left + 60.0f, right) << "the line falls from row " << left << " to row " << right;
    // The axes' figures: the cash at the top and at the foot of the chart, and the one hand.
    JX::Layout& layout = MainOf(*manager->GetStates().Current());
    const auto text = [&](const char* name) { return std::string(layout.GetVariable(name).c_str()); };
    EXPECT_EQ(text("chart_top"), " 100 $");
    EXPECT_EQ(text("chart_bottom"), " 0 $");
    EXPECT_EQ(text("chart_hands"), "Hands played: 1 \xE2\x86\x92");
}
