// The four-colour cards as the player sees them: the real window, the build's resource folder
// and Mesa's software renderer. A hand of number cards and an ace lies on the poker table (no
// win, so it waits there); its cards are looked
// at with the choice off (clubs black, diamonds red) and on (clubs green, diamonds blue), the
// change showing in the next frame, and both tables are kept as screenshots.
#include "AllocationCounter.h"
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "appcore/FourColourCards.h"
#include "appcore/Settings.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameModes.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/Layout.h"

#include <array>
#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

// Clubs, spades, hearts and diamonds from the left, the ace of diamonds last: nothing wins.
constexpr std::array<Card, hand_size> hand {
    Card {suit_clubs, 10}, Card {suit_spades, 9}, Card {suit_hearts, 8}, Card {suit_diamonds, 6},
    Card {suit_diamonds, 14}};
// The reels' centres across the design area.
constexpr float reel_x[hand_size] = {140, 390, 640, 890, 1140};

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

class FourColourCardsScreenshotTest : public ScreenshotTest {
protected:
    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
    }

    void TearDown() override
    {
        // The settings are the process's own: the next test finds the two-colour cards.
        JX::Settings::instance().set(JX::fourColourCards.key, "0");
        ScreenshotTest::TearDown();
    }

    // Waits at the table for the deal, then deals the hand and lets it stop (or keeps it spinning).
    void DealAt(const char* size, const std::array<Card, hand_size>& cards, bool stop)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen_poker; }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        PokerRules& rules = table->rules();
        ASSERT_TRUE(RunUntil([&] { return rules.phase() == PokerRules::phase_waiting && rules.idle(); }));
        MainOf(*table).SetVariableInt("play_down", 1);
        ASSERT_TRUE(RunUntil([&] { return rules.reels()[0].is_spinning(); }, 2.0f));
        MainOf(*table).SetVariableInt("play_down", 0);
        for (size_t i = 0; i < hand_size; ++i)
            rules.reels()[i].target() = cards[i];
        if (stop) {
            ASSERT_TRUE(RunUntil([&] { return rules.phase() == PokerRules::phase_waiting && rules.idle(); }));
            return;
        }
        // The reels turn a hundred times more: they keep spinning while a test looks.
        for (Slot& reel : rules.reels())
            for (int pass = 0; pass < 100; ++pass)
                reel.add_pass();
    }

    void Choose(bool four_colour) { JX::Settings::instance().setBool(JX::fourColourCards.key, four_colour); }

    // The ink most pixels of a reel's card show in the large numeral or the picture.
    Ink CentreInk(const std::vector<uint8_t>& frame, size_t reel) const
    {
        std::array<int, 5> counts {};
        for (float y = 200; y <= 330; y += 2)
            for (float x = reel_x[reel] - 40; x <= reel_x[reel] + 40; x += 2)
                ++counts[static_cast<size_t>(InkOf(At(frame, x, y)))];
        size_t most = 0;
        for (size_t ink = 0; ink < 4; ++ink)
            if (counts[ink] > counts[most])
                most = ink;
        return counts[most] > 20 ? static_cast<Ink>(most) : Ink::other;
    }

    Poker* table = nullptr;
};

TEST_F(FourColourCardsScreenshotTest, TheTableShowsClubsGreenAndDiamondsBlueOnlyWhileChosen)
{
    Choose(false);
    ASSERT_NO_FATAL_FAILURE(DealAt("1280 x 720", hand, true));
    // The buttons under the cards have come up.
    RunFor(0.6f);
    const auto two = Shot("table_two_colours");
    EXPECT_EQ(CentreInk(two, 0), Ink::black) << "clubs";
    EXPECT_EQ(CentreInk(two, 1), Ink::black) << "spades";
    EXPECT_EQ(CentreInk(two, 2), Ink::red) << "hearts";
    EXPECT_EQ(CentreInk(two, 3), Ink::red) << "diamonds";

    // The cards change in the next frame, with nothing else on the table.
    Choose(true);
    RunFor(0.05f);
    const auto four = Shot("table_four_colours");
    EXPECT_EQ(CentreInk(four, 0), Ink::green) << "clubs";
    EXPECT_EQ(CentreInk(four, 1), Ink::black) << "spades";
    EXPECT_EQ(CentreInk(four, 2), Ink::red) << "hearts";
    EXPECT_EQ(CentreInk(four, 3), Ink::blue) << "diamonds";
    EXPECT_EQ(CentreInk(four, 4), Ink::blue) << "the ace of diamonds' picture";

    Choose(false);
    RunFor(0.05f);
    const auto again = Shot("table_two_colours_again");
    EXPECT_EQ(CentreInk(again, 0), Ink::black) << "clubs";
    EXPECT_EQ(CentreInk(again, 3), Ink::red) << "diamonds";
    EXPECT_EQ(CentreInk(again, 4), Ink::red) << "the ace of diamonds' picture";
}

TEST_F(FourColourCardsScreenshotTest, AFrameOfSpinningFourColourReelsAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    Choose(true);
    ASSERT_NO_FATAL_FAILURE(DealAt("960 x 640", hand, false));
    RunFor(0.5f);
    EXPECT_EQ(AllocationsInFrames(), 0u);
    EXPECT_FALSE(table->rules().idle()) << "the reels were still spinning";
}

} // namespace
