// The result screens, the bet screen and the pay table with their real layout files, opened
// over a parent screen of the tests: the draining loss after a side game, the counting win and
// its payment, the time-over layouts by mode, the accelerating bet repeat and the pay texts;
// and the exit transitions the screens choose.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/AdjustBet.h"
#include "game/screens/poker/WinningTable.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/results/YouLost.h"
#include "game/screens/results/YouWin.h"

#include <algorithm>
#include <string>
#include <vector>

using manager_test::TestState;
using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

class ResultScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        parent = Register(screen_poker);
        parent->layoutFiles[JX::GameState::Slot_Main] = "layout_poker.xml";
        Frame();
        Game().load_mode(open_mode, false);
    }

    // Opens the sub-screen over the parent and plays until it runs.
    template <typename Screen>
    Screen* Open(Screen* screen)
    {
        parent->Children().RegisterState(screen);
        parent->Children().SwitchTo(screen->Id());
        Frame();
        return screen;
    }
    bool Open() const { return parent->Children().Current() != nullptr; }

    TestState* parent = nullptr;
};

TEST_F(ResultScreensTest, ASideGameLossDrainsTheWinInStepsAndBooksTheLossOnLeaving)
{
    struct Case {
        int64_t win;
        // The sum shown when the screen opens and while each 0.75 s step rests.
        std::vector<int64_t> shown;
        int steps;
    };
    const Case cases[] = {
        {10, {10, 7, 4, 0}, 3},
        {2, {2, 1, 0}, 2},
        {0, {0}, 1},
    };
    for (const Case& c : cases) {
        Game().game().bet = c.win;
        const int64_t cash = Game().game().cash;
        auto* lost = Open(new YouLost(screen_side_game_lost));
        std::vector<std::string> shown;
        if (c.win > 0)
            shown.push_back(Text(*lost, "formerwin"));
        double seconds = 0.0;
        double next_rest = 0.6;
        // Until the screen starts to close through its exit transition.
        const auto closing = [&] { return !Open() || parent->Children().IsSwitching(); };
        while (!closing() && seconds < 10.0) {
            Frame();
            seconds += screen_test::frameSeconds;
            if (seconds >= next_rest && !closing()) {
                shown.push_back(Text(*lost, "formerwin"));
                next_rest += 0.75;
            }
        }
        std::vector<std::string> expected;
        for (int64_t value : c.shown)
            expected.push_back(Game().format_money(value).c_str());
        EXPECT_EQ(shown, expected) << "win " << c.win;
        ASSERT_TRUE(PlayUntil([&] { return !Open(); }, 1.0)) << "win " << c.win;
        EXPECT_NEAR(seconds, c.steps * 0.75, 0.1) << "win " << c.win;
        EXPECT_EQ(lost->sounds_left(), 0) << "one sound a step, win " << c.win;
        EXPECT_EQ(Game().game().cash, cash) << "the bet was taken before the side game";
        EXPECT_TRUE(gamble_lost());
        parent->Children().DeleteAll();
    }
}

TEST_F(ResultScreensTest, ASideGameWinCountsUpJumpsWhenCollectedAndPaysOnceWhenLeft)
{
    Game().game().bet = 5;
    Game().game().multiplier = 3;
    Game().game().last_win = 5;
    const int64_t cash = Game().game().cash;
    const int64_t won = Game().win_sum();
    ASSERT_EQ(won, 15);
    auto* win = Open(new YouWin(nullptr));
    PlayFor(0.5);
    const std::string counting = Text(*win, "winsuminc");
    EXPECT_NE(counting, Game().format_money(5).c_str());
    EXPECT_NE(counting, Game().format_money(won).c_str());
    Set(*win, "cashin_click", 1);
    Frame();
    // The click is seen in this frame; the next one shows the whole win.
    Frame();
    EXPECT_EQ(Text(*win, "winsuminc"), Game().format_money(won).c_str());
    EXPECT_EQ(win->decision(), YouWin::collect);
    EXPECT_EQ(Game().game().cash, cash) << "paid when the screen is left";
    parent->Children().SwitchTo(-1);
    EXPECT_EQ(Game().game().cash, cash + won);
    EXPECT_FALSE(gamble_lost());
}

// "Play on" in a side game starts no new round once a timed game's time has run out.
TEST_F(ResultScreensTest, ASideGameWinIsCollectedByItselfOnceTheTimeHasRunOut)
{
    Game().load_mode(1, false);
    Game().game().bet = 5;
    Game().game().multiplier2 = 2;
    Game().game().game_time = 0.0f;
    Game().check_end();
    const int64_t cash = Game().game().cash;
    auto* win = Open(new YouWin(nullptr));
    Set(*win, "risk_click", 1);
    Frame();
    EXPECT_EQ(win->decision(), YouWin::collect);
    parent->Children().SwitchTo(-1);
    EXPECT_EQ(Game().game().cash, cash + 10);
}

TEST_F(ResultScreensTest, APokerWinOffersOnlyCollectWhileThereIsNoLadder)
{
    auto* win = Open(new YouWin(nullptr));
    EXPECT_EQ(Int(*win, "cashin_state"), YouWin::cashin_look);
    parent->Children().DeleteAll();
}

TEST_F(ResultScreensTest, TheTimeOverScreenShowsTheLayoutOfItsMode)
{
    struct Case {
        int32_t mode;
        const char* layout;
    };
    const Case cases[] = {{1, "layout_timeover_10.xml"}, {2, "layout_timeover_30.xml"},
        {3, "layout_timeover_marathon.xml"}, {no_mode, "layout_gameover.xml"}, {open_mode, "layout_gameover.xml"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GameFinished::layout_for_mode(c.mode), c.layout) << "mode " << c.mode;
}

TEST_F(ResultScreensTest, HeldPlusStepsAtOnceThenRepeatsFasterAndFaster)
{
    Game().game().cash = 1'000'000;
    Game().update_bet_limit();
    Game().game().bet = 1;
    auto* bet = Open(new AdjustBet);
    EXPECT_TRUE(gamble_lost());
    const int64_t start = Game().game().bet;
    Set(*bet, "plus", 1);
    Frame();
    const int64_t first = Game().game().bet;
    EXPECT_GT(first, start) << "the first step comes at once";
    PlayFor(0.15);
    EXPECT_EQ(Game().game().bet, first) << "the second waits";
    // Within two seconds the repeat runs several times faster than at first.
    std::vector<double> steps;
    int64_t last = Game().game().bet;
    for (double t = 0.0; t < 2.0; t += screen_test::frameSeconds) {
        Frame();
        if (Game().game().bet != last) {
            steps.push_back(t);
            last = Game().game().bet;
        }
    }
    ASSERT_GE(steps.size(), 4u);
    EXPECT_LT(steps[steps.size() - 1] - steps[steps.size() - 2], (steps[1] - steps[0]) * 0.7);
    Set(*bet, "plus", 0);
    Set(*bet, "okay_click", 1);
    EXPECT_TRUE(PlayUntil([&] { return !Open(); }, 2.0));
}

// The keyboard alone: the focus starts on the slider, whose arrows step the bet once each,
// and Enter there is okay (not a jump of the slider to where the pointer last was).
TEST_F(ResultScreensTest, TheBetScreensArrowsStepTheBetAndEnterIsOkay)
{
    Game().game().cash = 1'000'000;
    Game().update_bet_limit();
    Game().game().bet = 1;
    auto* bet = Open(new AdjustBet);
    PlayFor(0.5);
    const JX::Layout_AnimationItem* focused = Main(*bet).current->focusedItem;
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name, JX::nameHash("betfactor"));
    const auto key = [&](int code) {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
        Frame();
    };
    const int64_t start = Game().game().bet;
    key(JX::Input::Code_Right);
    const int64_t one_up = Game().game().bet;
    EXPECT_GT(one_up, start);
    key(JX::Input::Code_WheelForward);
    EXPECT_GT(Game().game().bet, one_up) << "Up steps it too";
    key(JX::Input::Code_Left);
    EXPECT_EQ(Game().game().bet, one_up);
    key(JX::Input::Code_WheelBackward);
    EXPECT_EQ(Game().game().bet, start) << "Down steps it back";
    key(JX::Input::Code_Confirm);
    EXPECT_EQ(Game().game().bet, start) << "Enter leaves the bet as it is";
    EXPECT_TRUE(PlayUntil([&] { return !Open(); }, 2.0)) << "and closes the screen";
}

TEST_F(ResultScreensTest, ThePayTableShowsEveryHandsMultiplier)
{
    auto* table = Open(new WinningTable);
    for (int32_t rank = hand_nothing; rank <= hand_lucky; ++rank) {
        std::string name = "multi0";
        name[5] = static_cast<char>('0' + rank);
        EXPECT_EQ(Text(*table, name.c_str()), std::to_string(hand_info(rank).pay_multiplier)) << name;
    }
    Set(*table, "close_click", 1);
    EXPECT_TRUE(PlayUntil([&] { return !Open(); }, 2.0));
}

} // namespace
