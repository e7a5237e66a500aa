// The achievements as the player meets them, with the real layout files: an achievement earned
// during a hand pops up only once the table is between hands and is then listed as earned;
// the list pages with the wheel, the keys and its buttons; a level-up opens its screen with
// the reward for sharing; the share buttons reach the sharing service, whose post pays the
// reward; the statistics chart of the bankrupt and time-over screens.
#include "ScreenTestSupport.h"


#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "core/NameHash.h"
#include "game/rules/AchievementTable.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/Card.h"
#include "game/rules/GameRecords.h"
#include "game/screens/achievements/AchievementPresenter.h"
#include "game/screens/achievements/Achievements.h"
#include "game/screens/achievements/GotAchievement.h"
#include "game/screens/achievements/LevelUp.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/Layout_Animation.h"
#include "online/Facebook.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using manager_test::TestState;
using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

using Hand5 = std::array<Card, hand_size>;

// Builds a card from a suit and a rank, with the third field false, for the fixed hands below.
constexpr Card C(int32_t suit, int32_t rank)
{
    return Card {suit, rank, false};
}
// Two rank-11 cards and two rank-4 cards of different suits plus a rank-9 kicker, so the hand is
// two pairs.
constexpr Hand5 two_pairs {C(1, 11), C(2, 11), C(0, 4), C(3, 4), C(0, 9)};
// Rank 14 in all four suits 0 to 3, plus a kicker.
constexpr Hand5 four_aces {C(0, 14), C(1, 14), C(2, 14), C(3, 14), C(0, 9)};

// The sharing platform as a test sees it: every post, and the connection and shared flag the
// test sets.
struct RecordingPlatform final : JX::SharingPlatform {
    // Each post keeps its five arguments in parameter order, so index 1 is the caption.
    std::vector<std::vector<std::string>> posts;
    // True by default, so screens offer sharing unless a test clears it.
    bool connected = true;
    // A test sets this to true to stand for a finished share; clearShared() is how a screen resets
    // it.
    bool shared = false;

    bool isConnected() const override { return connected; }
    bool isShared() const override { return shared; }
    void clearShared() override { shared = false; }
    void post(const char* description, const char* caption, const char* message, const char* link,
        const char* picture) override
    {
        posts.push_back({description, caption, message, link, picture});
    }
};

// Stores the text under the name hash of its key, the form the screens look texts up by.
void AddText(const char* key, const char* text)
{
    JX::LocaleManager::instance().add(JX::nameHash(key), text);
}

class AchievementScreensTest : public ScreenTest {
protected:
    // Builds the records from the manager's leaderboards, the statistics and the locale, hands
    // them to the game, installs the recording platform and resets the presented achievement, so
    // no pop-up is left over from an earlier test.
    void SetUp() override
    {
        ScreenTest::SetUp();
        records = std::make_unique<GameRecords>(
            manager->GetLeaderboards(), AllStatistics::instance(), JX::LocaleManager::instance());
        Game().set_services(records.get());
        JX::Facebook::Instance().SetPlatform(&platform);
        AchievementPresenter::set_presented(no_achievement);
    }

    // The texts the tests read, once the first frame has loaded the (missing) language file.
    static void AddTexts()
    {
        // The "%s" texts are filled with an argument such as a level, a reward or an achievement
        // name.
        AddText("aid_two_pairs", "Two Pairs");
        AddText("aid_two_pairs_desc", "Win with two pairs.");
        AddText("aid_play_5_poker_hands", "Warming Up");
        AddText("aid_play_5_poker_hands_desc", "Play 5 hands of poker.");
        AddText("aid_exp_10", "Level 10");
        AddText("got_with_level", "Achievement earned: %s");
        AddText("aid_royal_flush", "Royal Flush");
        AddText("aid_royal_flush_desc", "Win with a royal flush.");
        AddText("exp_share", "Share the news and get %s.");
        AddText("exp_reached", "You reached level %s!");
        AddText("ach_earned", "Earned: %s");
    }

    // A key as the window sends it: the code in one frame, none in the next.
    void Key(int code)
    {
        // Code_None follows in the next frame, so the key is released before the next one is sent.
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
        Frame();
    }
    void TearDown() override
    {
        // The platform and the services are cleared before the base teardown, and the records are
        // reset only after it, so they still exist while the screens are torn down.
        JX::Facebook::Instance().SetPlatform(nullptr);
        Game().set_services(nullptr);
        ScreenTest::TearDown();
        records.reset();
    }

    // The game's screens as the program registers them, the poker table entered from the splash.
    void RegisterGame()
    {
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
        achievements = new Achievements;
        manager->RegisterState(achievements);
        menu = Register(screen_main_menu);
        // This frame must run before AddTexts(), as that helper's comment requires.
        Frame();
        AddTexts();
    }
    void EnterTable()
    {
        manager->SwitchTo(screen_poker);
        // Current() can be null while the switch is still under way, so the wait also needs a
        // running state before the cast.
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        // Waits for the first decision of a hand: the waiting phase with all the deal's draws
        // left.
        ASSERT_TRUE(PlayUntil([&] { return WaitingFor(PokerRules::draws_at_deal); }));
    }
    bool WaitingFor(unsigned draws)
    {
        PokerRules& rules = table->rules();
        // idle() is also required, so a table still animating does not count as waiting.
        return rules.phase() == PokerRules::phase_waiting && rules.draws_left() == draws && rules.idle();
    }
    void Play(const Hand5& cards)
    {
        // Presses the play button for one frame and then releases it.
        Set(*table, "play_down", 1);
        Frame();
        Set(*table, "play_down", 0);
        // Only reels that started spinning are given a target; held reels keep their card, so
        // holding all five repeats the same hand.
        for (size_t i = 0; i < hand_size; ++i)
            if (table->rules().reels()[i].is_spinning())
                table->rules().reels()[i].target() = cards[i];
    }
    // Negative when the table shows no child screen, which is what the tests check with < 0.
    int SubScreen() const { return table->Children().CurrentId(); }
    // Dereferences the current child, so it is only valid while a child screen runs.
    JX::GameState& Sub() const { return *table->Children().Current(); }
    bool Earned(uint32_t achievement) const { return records->achievement_earned(achievement); }

    // Opens a pop-up over a plain parent screen and plays until it runs.
    template <typename Screen>
    Screen* OpenOverParent(Screen* screen)
    {
        // The parent screen is created once per test and reused for every pop-up opened over it.
        if (!parent) {
            parent = Register(screen_poker);
            parent->layoutFiles[JX::GameState::Slot_Main] = "layout_poker.xml";
            Frame();
            AddTexts();
        }
        // Registered and switched to straight away; the single frame after is enough to start it,
        // though a switch may still be in progress.
        parent->Children().RegisterState(screen);
        parent->Children().SwitchTo(screen->Id());
        Frame();
        return screen;
    }
    // 800 $ in cash at level 3, the achievement pop-up telling of the royal flush.
    void PrepareNews()
    {
        // Cash above 0 makes a share reward possible, and the presented achievement gives
        // GotAchievement its news.
        Game().game().cash = 800;
        Game().set_experience(3);
        AchievementPresenter::set_presented(aid_royal_flush);
    }
    // Also requires the switch to be over, so a screen that is still closing does not count.
    bool ParentShows(int id) const { return parent->Children().CurrentId() == id && !parent->Children().IsSwitching(); }

    // Made in SetUp and reset only after the base teardown.
    std::unique_ptr<GameRecords> records;
    RecordingPlatform platform;
    // Raw pointers filled in by the helpers, null until the helper that sets them has run.
    Achievements* achievements = nullptr;
    TestState* menu = nullptr;
    TestState* parent = nullptr;
    Poker* table = nullptr;
};

TEST_F(AchievementScreensTest, AnAchievementEarnedInAHandPopsUpBetweenHandsAndIsListedAsEarned)
{
    RegisterGame();
    EnterTable();
    Play(two_pairs);
    ASSERT_TRUE(PlayUntil([&] { return WaitingFor(1); }));
    // The fifth hand is being played: its achievement is earned, but only tested between hands.
    Game().game().poker_hands_count = 5;
    PlayFor(1.0);
    EXPECT_FALSE(Earned(aid_play_5_poker_hands)) << "conditions are not tested during a hand";
    EXPECT_NE(SubScreen(), screen_got_achievement);

    // Holds all five cards, so the second Play keeps the two pairs as the final hand.
    for (int i = 0; i < 5; ++i)
        Set(*table, ("hold" + std::to_string(i) + "_down").c_str(), 1);
    Play(two_pairs);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_won; }));
    EXPECT_TRUE(Earned(aid_two_pairs)) << "the win screen unlocks its hand";
    PlayFor(0.5);
    EXPECT_EQ(SubScreen(), screen_poker_won) << "no pop-up over the win screen";
    // Collects the win, which ends the hand and lets pending pop-ups show.
    Set(Sub(), "cashin_click", 1);

    // Between hands both come as one pop-up that lists them in the order they were earned.
    ASSERT_TRUE(
        PlayUntil([&] { return SubScreen() == screen_got_achievement && !table->Children().IsSwitching(); }));
    EXPECT_TRUE(WaitingFor(PokerRules::draws_at_deal)) << "the table is between hands";
    // Both achievements come in one pop-up, listed in the order they were earned.
    EXPECT_EQ(Int(Sub(), "arch_count"), 2);
    EXPECT_EQ(Text(Sub(), "arch_list"), "Two Pairs: Win with two pairs.\nWarming Up: Play 5 hands of poker.");
    // No notifications are left queued once the pop-up has taken them.
    EXPECT_EQ(manager->GetLeaderboards().notificationCount(), 0u);
    // Enter takes the focused button, "continue".
    PlayFor(0.5);
    // Waiting half a second first lets the pop-up finish opening before Enter is sent.
    Key(JX::Input::Code_Confirm);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() != screen_got_achievement; }));
    PlayFor(1.0);
    EXPECT_LT(SubScreen(), 0) << "one pop-up for both";
    EXPECT_TRUE(manager->GetLeaderboards().isDirty()) << "the earned achievements are saved";

    manager->SwitchTo(screen_achievements);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_achievements && !manager->GetStates().IsSwitching(); }));
    // Indices 8 and 2 are the entries for two pairs and five hands; entry 0 is still unearned.
    EXPECT_EQ(Int(*achievements, "got8"), 1);
    EXPECT_EQ(Int(*achievements, "got2"), 1);
    EXPECT_EQ(Int(*achievements, "got0"), 0);
    EXPECT_EQ(Text(*achievements, "title8"), "Two Pairs");
    EXPECT_EQ(Text(*achievements, "ach_earned"), "Earned: 2 / 36");
}

TEST_F(AchievementScreensTest, FourAcesDealtOnTheTableEarnBothTheirAchievements)
{
    RegisterGame();
    EnterTable();
    Play(four_aces);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_won; }));
    EXPECT_TRUE(Earned(aid_4_aces));
    EXPECT_TRUE(Earned(aid_four_of_a_kind));
}

TEST_F(AchievementScreensTest, AnEarnedAchievementWaitsWhileTheRunningScreenHasNoPopUp)
{
    RegisterGame();
    AddText("aid_roulette_desc", "Play the card roulette.");
    // The splash runs: it has no pop-up, so the achievement stays queued instead of being lost.
    records->unlock_achievement(aid_roulette);
    manager->GetLeaderboards().PopNotification();
    // After one notification is popped, one is still queued and none has been presented.
    EXPECT_EQ(manager->GetLeaderboards().notificationCount(), 1u);
    EXPECT_EQ(AchievementPresenter::presented(), no_achievement);

    manager->SwitchTo(screen_poker);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
    table = static_cast<Poker*>(manager->GetStates().Current());
    // Entering the table takes the queued notification and presents it.
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_got_achievement; }));
    EXPECT_EQ(manager->GetLeaderboards().notificationCount(), 0u);
    EXPECT_EQ(AchievementPresenter::presented(), static_cast<uint32_t>(aid_roulette));
    EXPECT_EQ(Text(Sub(), "arch_desc"), "Play the card roulette.");
}

TEST_F(AchievementScreensTest, TheListPagesWithTheWheelTheKeysAndItsButtonsAndEscapeLeavesForTheMenu)
{
    RegisterGame();
    manager->SwitchTo(screen_achievements);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_achievements && !manager->GetStates().IsSwitching(); }));
    struct Step {
        const char* what;
        int code;
        const char* button;
        int page;
    };
    // The window sends the wheel, the up and down arrows and page up and down as wheel codes.
    // Six pages of six.
    const Step steps[] = {
        {"wheel back at the first page", JX::Input::Code_WheelForward, nullptr, 0},
        {"wheel on", JX::Input::Code_WheelBackward, nullptr, 1},
        {"next", 0, "next", 2},
        {"wheel on", JX::Input::Code_WheelBackward, nullptr, 3},
        {"next", 0, "next", 4},
        {"wheel on to the last page", JX::Input::Code_WheelBackward, nullptr, 5},
        {"wheel on at the last page", JX::Input::Code_WheelBackward, nullptr, 5},
        {"prev", 0, "prev", 4},
        {"wheel back", JX::Input::Code_WheelForward, nullptr, 3},
    };
    // At the first page "prev" starts out dimmed.
    EXPECT_EQ(Int(*achievements, "prev_state"), Achievements::page_button_dimmed);
    for (const Step& step : steps) {
        if (step.button) {
            // A button is pressed by setting its "_click" variable and running a frame.
            Set(*achievements, (std::string(step.button) + "_click").c_str(), 1);
            Frame();
        } else {
            Key(step.code);
        }
        EXPECT_EQ(achievements->page(), static_cast<uint32_t>(step.page)) << step.what;
        EXPECT_EQ(Int(*achievements, "page"), step.page) << step.what;
        const auto look = [](bool shown) { return shown ? Achievements::page_button_shown : Achievements::page_button_dimmed; };
        EXPECT_EQ(Int(*achievements, "next_state"), look(step.page < 5)) << step.what;
        EXPECT_EQ(Int(*achievements, "prev_state"), look(step.page > 0)) << step.what;
    }
    // Page index 3 is shown one-based, out of six pages.
    EXPECT_EQ(Text(*achievements, "page_text"), "4 / 6");

    // Escape (Code_Back) leaves the list for the main menu.
    Key(JX::Input::Code_Back);
    EXPECT_TRUE(PlayUntil([&] { return CurrentId() == screen_main_menu; }));
}

// Enter on "next" turns the pages; at the last page the dimmed "next" gives the focus up to
// "prev", so Enter never presses a button that does nothing.
TEST_F(AchievementScreensTest, TheFocusLeavesAPageButtonWhenItDims)
{
    RegisterGame();
    manager->SwitchTo(screen_achievements);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_achievements && !manager->GetStates().IsSwitching(); }));
    PlayFor(1.0);
    // The main layout's animation, whose focused item decides which button Enter presses.
    JX::Layout_Animation& animation = *Main(*achievements).current;
    animation.focusedItem = animation.FindItem(JX::nameHash("next"));
    // page_count - 1 presses of Enter take the list from the first page to the last.
    for (uint32_t page = 1; page < Achievements::page_count; ++page) {
        Key(JX::Input::Code_Confirm);
        Frame();
        EXPECT_EQ(achievements->page(), page);
    }
    ASSERT_NE(animation.focusedItem, nullptr);
    EXPECT_EQ(animation.focusedItem->name, JX::nameHash("prev")) << "off the dimmed next";
    Key(JX::Input::Code_Confirm);
    Frame();
    // With the focus moved to "prev", the next Enter turns back one page, from page_count - 1 to
    // page_count - 2.
    EXPECT_EQ(achievements->page(), Achievements::page_count - 2) << "Enter now turns back";
}

TEST_F(AchievementScreensTest, ALevelUpOpensItsScreenWithTheRewardForSharing)
{
    RegisterGame();
    EnterTable();
    // 5.000 $ reach level 9 at once (level 10 needs 5.400 $); sharing pays 250 $.
    Game().game().cash = 5000;
    // Raising the cash alone opens the level-up screen over the table; no hand is played.
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_level_up && !table->Children().IsSwitching(); }));
    EXPECT_EQ(Game().experience(), 9u);
    EXPECT_EQ(Int(Sub(), "exp"), 9);
    EXPECT_EQ(Text(Sub(), "exp_reached"), "You reached level 9!");
    EXPECT_EQ(Text(Sub(), "exp_share"), "Share the news and get 250 $.");
    EXPECT_NE(Int(Sub(), "share_state"), SharedRewardScreen::share_hidden);
    // The reward of the screen is the value shown in its share text.
    EXPECT_EQ(static_cast<LevelUp&>(Sub()).reward(), 250);
    Set(Sub(), "continue_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }));
    PlayFor(1.0);
    EXPECT_LT(SubScreen(), 0) << "one level-up, one screen";
    // Continue without a share pays nothing.
    EXPECT_EQ(Game().game().cash, 5000) << "no reward without a share";
}

TEST_F(AchievementScreensTest, ALevelUpListsTheAchievementOfItsLevelWhichGetsNoPopUpOfItsOwn)
{
    RegisterGame();
    EnterTable();
    // 5.400 $ reach level 10, which earns "exp_10": one screen tells of both, and sharing it
    // would pay the two rewards their own screens paid (250 $ each).
    Game().game().cash = 5400;
    ASSERT_TRUE(
        PlayUntil([&] { return SubScreen() == screen_level_up && !table->Children().IsSwitching(); }));
    EXPECT_TRUE(Earned(aid_exp_10));
    EXPECT_EQ(Text(Sub(), "arch_list"), "Achievement earned: Level 10");
    // 500 is the two 250 $ rewards of the level and its achievement together.
    EXPECT_EQ(static_cast<LevelUp&>(Sub()).reward(), 500);
    platform.posts.clear();
    // Calls share() on the screen directly instead of through its button.
    static_cast<LevelUp&>(Sub()).share();
    ASSERT_EQ(platform.posts.size(), 2u) << "the level and its achievement";
    EXPECT_EQ(platform.posts[1][1], "Level 10");
    Set(Sub(), "continue_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }));
    PlayFor(1.0);
    EXPECT_LT(SubScreen(), 0) << "the achievement of the level does not pop up after it";
    EXPECT_EQ(manager->GetLeaderboards().notificationCount(), 0u);
}

TEST_F(AchievementScreensTest, WithoutAConnectedSharingServiceNothingIsOfferedForSharing)
{
    // A disconnected platform: both kinds of screen must hide sharing and offer no reward.
    platform.connected = false;
    PrepareNews();
    for (const bool level_up : {false, true}) {
        SCOPED_TRACE(level_up ? "level-up" : "achievement");
        // The cast gives both branches of the conditional the same pointer type.
        SharedRewardScreen* screen = level_up ? static_cast<SharedRewardScreen*>(OpenOverParent(new LevelUp))
                                              : OpenOverParent(new GotAchievement);
        EXPECT_EQ(screen->reward(), 0);
        EXPECT_EQ(Int(*screen, "share_state"), SharedRewardScreen::share_hidden);
        EXPECT_EQ(Text(*screen, "exp_share"), "");
        // With sharing hidden, continue stands alone at x 640.
        EXPECT_EQ(Int(*screen, "continue_x"), 640) << "continue alone, in the middle";
        screen->share();
        EXPECT_TRUE(platform.posts.empty());
        Set(*screen, "continue_click", 1);
        // CurrentOrPending() being null means the pop-up has closed and no other screen is on its
        // way.
        EXPECT_TRUE(PlayUntil([&] { return parent->Children().CurrentOrPending() == nullptr; }));
    }
}

TEST_F(AchievementScreensTest, TheShareButtonsPostTheNewsAndAPostPaysTheRewardOnce)
{
    PrepareNews();
    struct Case {
        const char* name;
        std::function<SharedRewardScreen*()> open;
        std::vector<std::string> post;
    };
    // The expected posts are in platform order: description, caption, message, link, picture.
    const Case cases[] = {
        {"achievement", [&] { return OpenOverParent(new GotAchievement); },
            {"%fb_app_desc", "Royal Flush", "Win with a royal flush.", "%fb_link_url", "%fb_icon_medal"}},
        {"level-up", [&] { return OpenOverParent(new LevelUp); },
            {"%fb_app_desc", "%exp_congrats", "You reached level 3!", "%fb_link_url", "%fb_icon_experience"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.posts.clear();
        // Set before opening so the test can check that opening the screen clears it.
        platform.shared = true;
        SharedRewardScreen* screen = c.open();
        EXPECT_FALSE(platform.shared) << "opening clears the shared flag";
        EXPECT_EQ(screen->reward(), 100);
        // Pressing share posts at once but pays nothing yet.
        Set(*screen, "share_click", 1);
        Frame();
        ASSERT_EQ(platform.posts.size(), 1u);
        EXPECT_EQ(platform.posts[0], c.post);
        EXPECT_TRUE(ParentShows(screen->Id())) << "the post alone closes nothing";

        const int64_t cash = Game().game().cash;
        // The platform now reports the share as done; the next frame pays the reward.
        platform.shared = true;
        Frame();
        EXPECT_EQ(Game().game().cash, cash + 100);
        // After paying, the reward drops to 0, so a second payment cannot follow.
        EXPECT_EQ(screen->reward(), 0);
        PlayFor(1.0);
        EXPECT_EQ(Game().game().cash, cash + 100) << "paid once";
        EXPECT_LT(parent->Children().CurrentId(), 0) << "a paid share closes the screen";
        // Reset so the next case starts from the same state.
        platform.shared = false;
    }
}

TEST_F(AchievementScreensTest, WithoutCashThereIsNoRewardSoNothingIsOfferedOrShared)
{
    // With no cash there is no reward, so sharing is neither offered nor posted.
    Game().game().cash = 0;
    AchievementPresenter::set_presented(aid_vulture);
    GotAchievement* screen = OpenOverParent(new GotAchievement);
    EXPECT_EQ(screen->reward(), 0);
    EXPECT_EQ(Int(*screen, "share_state"), SharedRewardScreen::share_hidden);
    EXPECT_EQ(Text(*screen, "exp_share"), "");
    screen->share();
    EXPECT_TRUE(platform.posts.empty());
    // Escape closes the pop-up as "continue" does.
    Key(JX::Input::Code_Back);
    EXPECT_TRUE(PlayUntil([&] { return parent->Children().CurrentOrPending() == nullptr; }));
}

TEST_F(AchievementScreensTest, TheBankruptAndTimeOverScreensDrawTheStatisticsChartOfTheMode)
{
    RegisterGame();
    struct Case {
        int screen;
        int32_t mode;
    };
    // The bankrupt screen is checked in open_mode and the time-over screen in mode 1.
    const Case cases[] = {{screen_game_over, open_mode}, {screen_game_finished, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        AllStatistics& statistics = AllStatistics::instance();
        // Clears the mode's history and adds two samples 60 apart, so the chart has a line to
        // draw.
        statistics.clear(c.mode);
        statistics.sample(c.mode, 100, 1'800'000'000);
        statistics.sample(c.mode, 250, 1'800'000'060);
        Game().set_current_mode(c.mode);
        // Drops the calls recorded so far, so only the calls made by the new screen are searched.
        recorder().take();
        manager->SwitchTo(c.screen);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == c.screen && !manager->GetStates().IsSwitching(); }));
        PlayFor(0.5);
        bool uploaded = false;
        for (const std::string& call : recorder().take())
            uploaded = uploaded || call.find("texImage2D(GL_TEXTURE_2D,0,GL_RGBA,512,128,") == 0;
        EXPECT_TRUE(uploaded) << "the chart is a 512 x 128 texture";
        EXPECT_TRUE(Main(*manager->GetStates().Current()).FindItem(JX::nameHash("stats")));
    }
    // Puts the current mode back to open_mode after the loop has changed it.
    Game().set_current_mode(open_mode);
}

} // namespace
