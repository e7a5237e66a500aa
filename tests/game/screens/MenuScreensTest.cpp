// The main menu, the mode information screen and the feedback request with their real layout
// files: a finished timed game shown fresh but kept finished until play, a forced new game, the
// saves on the way back to the menu by the screen before it, the online time span, the score
// rows, choices of screens that are not there, and the feedback request offered at the table
// until it is answered.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/Closure.h"
#include "core/NameHash.h"
#include "game/rules/GameModes.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/menus/Feedback.h"
#include "game/screens/menus/GameInfo.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "online/Leaderboards.h"

#include <string>

using manager_test::TestState;
using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

constexpr const char* no_entry = "- - -";

class MenuScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        StartAtMenu();
    }

    // The menu first, then the table and stand-ins for the screens the menu is left for.
    void StartAtMenu()
    {
        menu = new MainMenu;
        manager->RegisterState(menu);
        manager->RegisterState(new Poker);
        for (int id : {screen_splash, screen_game_finished, screen_achievements, screen_risk_all_or_nothing})
            Register(id);
        CountSaves();
        ASSERT_TRUE(ArriveAt(screen_main_menu));
        // The welcome comes on the menu's first show; the player closes it.
        ASSERT_TRUE(PlayUntil([&] {
            return menu->Children().CurrentId() == screen_welcome && !menu->Children().IsSwitching();
        }));
        Set(*menu->Children().Current(), "back_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));
        JX::LocaleManager::instance().add(JX::nameHash("hiscore_noentry"), no_entry);
        JX::LocaleManager::instance().add(JX::nameHash("online_alltime"), "all");
        JX::LocaleManager::instance().add(JX::nameHash("online_weekly"), "week");
        JX::LocaleManager::instance().add(JX::nameHash("online_daily"), "day");
    }

    // From now on each write of the saved games counts in saves.
    void CountSaves()
    {
        saves = 0;
        manager->SetGameplaySave(JX::Closure<void>(this, &MenuScreensTest::CountSave));
    }
    void CountSave() { ++saves; }

    // Switches (unless already there) and plays until the screen runs.
    bool ArriveAt(int id)
    {
        manager->SwitchTo(id);
        return PlayUntil([&] { return CurrentId() == id && !manager->GetStates().IsSwitching(); });
    }

    // Chooses a mode's card in the menu and plays until its information screen runs.
    GameInfo* OpenInfo(int32_t mode)
    {
        Set(*menu, "selected", mode + 1);
        const bool open = PlayUntil([&] {
            return menu->Children().CurrentId() == screen_game_info && !menu->Children().IsSwitching();
        });
        return open ? static_cast<GameInfo*>(menu->Children().Current()) : nullptr;
    }

    std::string Money(int64_t cash) { return Game().format_money(cash).c_str(); }
    // The money text as the mode's values show it, lined up at the left (without the leading blank).
    std::string MoneyAtLeft(int64_t cash) { return Money(cash).substr(1); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    MainMenu* menu = nullptr;
    int saves = 0;
};

TEST_F(MenuScreensTest, AFinishedTimedGameShowsFreshValuesAndStaysFinishedUntilPlayBegins)
{
    GameplayRecord& stored = *Game().stored(1);
    stored.game_finished = true;
    stored.cash = 5000;
    stored.game_time = 0.0f;

    JX::LocaleManager::instance().add(JX::nameHash(game_mode(1)->description_key), "ten minutes of play");
    GameInfo* info = OpenInfo(1);
    ASSERT_NE(info, nullptr);
    const std::string values = Text(*info, "values");
    EXPECT_TRUE(Has(values, MoneyAtLeft(100))) << values;
    EXPECT_TRUE(Has(values, "00:10:00")) << values;
    EXPECT_FALSE(Has(values, MoneyAtLeft(5000))) << values;
    EXPECT_EQ(Text(*info, "titlepic"), "card_header1");
    // Beside the saved game the screen says what the mode is.
    EXPECT_EQ(Text(*info, "modedesc"), "ten minutes of play");
    EXPECT_TRUE(Game().game().game_finished) << "the game stays finished until play begins";
    EXPECT_TRUE(stored.game_finished);

    Set(*info, "play_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }));
    EXPECT_FALSE(Game().game().game_finished);
    EXPECT_EQ(Game().game().cash, 100);
    EXPECT_EQ(Game().current_mode(), 1);
}

TEST_F(MenuScreensTest, TheSavedGamesStartDateShowsWithOneBlankAfterTheComma)
{
    setenv("TZ", "UTC", 1);
    tzset();
    GameplayRecord& stored = *Game().stored(0);
    stored.game_finished = false;
    stored.start_date = 1'800'000'000; // 2027-01-15 08:00 UTC

    GameInfo* info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    const std::string values = Text(*info, "values");
    EXPECT_TRUE(Has(values, "2027-01-15, 08:00\n")) << values;
}

TEST_F(MenuScreensTest, NewStartsAFreshGameEvenForARunningOne)
{
    GameplayRecord& stored = *Game().stored(0);
    stored.game_finished = false;
    stored.cash = 5000;
    stored.game_time = 1234.0f;

    GameInfo* info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    const std::string values = Text(*info, "values");
    EXPECT_TRUE(Has(values, "\n" + MoneyAtLeft(5000) + "\n")) << "a running game shows as it is, at the left: " << values;
    EXPECT_EQ(Game().game().cash, 5000);

    Set(*info, "new_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }));
    EXPECT_EQ(Game().game().cash, 100);
    EXPECT_LT(Game().game().game_time, 1.0f) << "the open casino's clock starts again";
    EXPECT_EQ(Game().stored(0)->cash, 100);
}

TEST_F(MenuScreensTest, ComingBackFromAGameOrTheTimeOverScreenSavesTheGamesAndFromTheOthersNot)
{
    EXPECT_EQ(saves, 0) << "the first show saves nothing";
    const struct Case {
        const char* name;
        int from;
        int saves;
    } cases[] = {
        {"time over", screen_game_finished, 1},
        {"a playing screen", screen_risk_all_or_nothing, 1},
        {"the poker table", screen_poker, 1},
        {"achievements", screen_achievements, 0},
        {"splash", screen_splash, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game screen plays a chosen mode.
        Game().set_current_mode(open_mode);
        ASSERT_TRUE(ArriveAt(c.from));
        saves = 0;
        ASSERT_TRUE(ArriveAt(screen_main_menu));
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(Game().current_mode(), no_mode) << "no mode is chosen in the menu";
    }
}

TEST_F(MenuScreensTest, AMenuFirstShownOnTheWayBackFromTheTableSavesTheGame)
{
    // As with a mode on the command line: the splash leads to the table, the menu comes later.
    RestartManager();
    Game().set_current_mode(open_mode);
    Register(screen_splash);
    manager->RegisterState(new Poker);
    menu = new MainMenu;
    manager->RegisterState(menu);
    CountSaves();
    Frame();
    ASSERT_TRUE(ArriveAt(screen_poker));
    ASSERT_TRUE(ArriveAt(screen_main_menu));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(menu->first_show());
}

TEST_F(MenuScreensTest, TheStatusBarsMenuButtonLeadsBackToTheMenuWithTheGameSaved)
{
    Game().set_current_mode(open_mode);
    ASSERT_TRUE(ArriveAt(screen_poker));
    auto* table = static_cast<Poker*>(manager->GetStates().Current());
    Game().game().cash = 777;
    saves = 0;
    table->status_bar().layout()->SetVariableInt("finished", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_main_menu && !manager->GetStates().IsSwitching(); }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Game().stored(open_mode)->cash, 777) << "the live game went into its mode's slot";
}

TEST_F(MenuScreensTest, TheOptionsOpenOverTheMenuAndAchievementsAreSwitchedTo)
{
    Set(*menu, "selected", MainMenu::select_options);
    ASSERT_TRUE(PlayUntil([&] {
        return menu->Children().CurrentId() == screen_options && !menu->Children().IsSwitching();
    }));
    EXPECT_EQ(CurrentId(), screen_main_menu);
    EXPECT_EQ(Int(*menu, "selected"), 0) << "the choice is taken once";
    Set(*menu->Children().Current(), "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));

    Set(*menu, "selected", MainMenu::select_achievements);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_achievements && !manager->GetStates().IsSwitching(); }));
    EXPECT_EQ(saves, 0);
}

// One Escape too many after closing the welcome must not end the game: Escape asks first,
// Escape (or stay) again keeps the menu, and quit (or Enter) leads through the quit screen.
TEST_F(MenuScreensTest, EscapeOnTheMenuAsksBeforeQuitting)
{
    Register(screen_quit);
    const auto question_open = [&] {
        return menu->Children().CurrentId() == screen_quit_question && !menu->Children().IsSwitching();
    };
    const auto escape = [&] {
        manager->DispatchEvent(JX::Input::Code_Back);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
    };
    escape();
    ASSERT_TRUE(PlayUntil(question_open, 2.0));
    PlayFor(0.5);
    escape();
    ASSERT_TRUE(PlayUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }, 2.0));
    EXPECT_EQ(CurrentId(), screen_main_menu) << "Escape in the question stays";

    escape();
    ASSERT_TRUE(PlayUntil(question_open, 2.0));
    PlayFor(0.5);
    manager->DispatchEvent(JX::Input::Code_Confirm);
    EXPECT_TRUE(PlayUntil([&] { return CurrentId() == screen_quit; }, 3.0)) << "Enter quits";
}

TEST_F(MenuScreensTest, TheTimeSpanCyclesOneTwoThreeAndIsKeptInTheSettings)
{
    GameInfo* info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->time_span(), 1);
    EXPECT_EQ(Text(*info, "timespantxt"), "all");
    const struct Step {
        int span;
        const char* text;
    } steps[] = {{2, "week"}, {3, "day"}, {1, "all"}, {2, "week"}};
    for (const Step& s : steps) {
        Set(*info, "timespan_click", 1);
        Frame();
        EXPECT_EQ(info->time_span(), s.span);
        EXPECT_EQ(JX::Settings::instance().get(GameInfo::time_span_setting).toInt(), s.span);
        EXPECT_EQ(Text(*info, "timespantxt"), s.text);
        EXPECT_EQ(Int(*info, "timespan_click"), 0) << "the click is taken once";
    }

    // Opened again, the screen starts from the setting.
    Set(*info, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));
    info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->time_span(), 2);
    EXPECT_EQ(Text(*info, "timespantxt"), "week");
}

TEST_F(MenuScreensTest, EmptyRanksStayEmptyAndAnEmptyMarkedOnlineSlotShowsNoEntry)
{
    JX::Leaderboards& store = manager->GetLeaderboards();
    JX::Leaderboard_Table* table = store.AddTable(0, "casino", "casino", JX::Leaderboard_ScoreMoney, 32, 64);
    ASSERT_NE(table, nullptr);
    for (const auto& [name, cash] : {std::pair {"Anna", 900}, {"Bo", 700}, {"Cai", 500}}) {
        JX::Leaderboard_TableEntry entry;
        entry.score = JX::Leaderboard_Score::fromS64(cash);
        ASSERT_GT(table->addEntry(entry, name), 0u);
    }

    // A local row names the player and then what its entry keeps (the day of the game).
    manager->GetSettings().set("username", "Zoe");
    GameInfo* info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Text(*info, "localname0"), "1.\tZoe, Anna");
    EXPECT_EQ(Text(*info, "localscore0"), Money(900));
    EXPECT_EQ(Text(*info, "localname2"), "3.\tZoe, Cai");
    for (const char* row : {"3", "9"}) {
        EXPECT_EQ(Text(*info, (std::string("localname") + row).c_str()), "") << row;
        EXPECT_EQ(Text(*info, (std::string("localscore") + row).c_str()), "") << row;
    }

    // Without online scores the online tab says that the player is not signed in.
    JX::LocaleManager::instance().add(JX::nameHash("online_notice_signed_out"), "signed out");
    Set(*info, "seltab", 2);
    Frame();
    EXPECT_EQ(Text(*info, "onlinename0"), "signed out");
    EXPECT_EQ(Text(*info, "onlinename1"), "");

    // Signed in, a slot the service marked empty shows the no-entry text; the ranks after it stay empty.
    JX::Leaderboard_Service accepting;
    store.setService(&accepting);
    ASSERT_TRUE(store.Register("Anna", "anna@example.org"));
    store.SetTimeRange(info->time_span());
    JX::Leaderboard_TableEntry filler;
    filler.filler = true;
    ASSERT_TRUE(table->addOnlineEntry(filler, false));
    Frame();
    EXPECT_EQ(Text(*info, "onlinename0"), no_entry);
    EXPECT_EQ(Text(*info, "onlinescore0"), "");
    EXPECT_EQ(Text(*info, "onlinename1"), "");
    store.setService(nullptr);
}

// While the online rows are asked for, the tab says so; a failed fetch says the game is offline;
// a board that comes back empty says there are no scores yet; the rows come when the reply
// does, and closing the screen drops what is still on its way.
TEST_F(MenuScreensTest, TheOnlineTabShowsLoadingThenTheRowsOrOffline)
{
    JX::LocaleManager::instance().add(JX::nameHash("online_loading"), "loading");
    JX::LocaleManager::instance().add(JX::nameHash("online_offline_notice"), "offline");
    JX::LocaleManager::instance().add(JX::nameHash("online_notice_empty"), "no scores");
    JX::Leaderboards& store = manager->GetLeaderboards();
    JX::Leaderboard_Table* table = store.AddTable(0, "casino", "casino", JX::Leaderboard_ScoreMoney, 32, 64);
    ASSERT_NE(table, nullptr);
    // Answers later: a fetch stays loading until the test answers it.
    struct LaterService : JX::Leaderboard_Service {
        void fetch(JX::Leaderboards&, JX::Leaderboard_Table& asked) override
        {
            ++fetches;
            asked.setOnlineStatus(JX::Leaderboard_Table::Online_Loading);
        }
        int fetches = 0;
    } later;
    store.setService(&later);
    ASSERT_TRUE(store.Register("Anna", "anna@example.org"));
    GameInfo* info = OpenInfo(0);
    ASSERT_NE(info, nullptr);
    Set(*info, "seltab", 2);
    Frame();
    Frame();
    EXPECT_EQ(later.fetches, 1) << "asked once";
    EXPECT_EQ(Text(*info, "onlinename0"), "loading");
    EXPECT_EQ(Text(*info, "onlinename1"), "");

    table->setOnlineStatus(JX::Leaderboard_Table::Online_Loaded);
    Frame();
    EXPECT_EQ(Text(*info, "onlinename0"), "no scores");
    EXPECT_EQ(Text(*info, "onlinescore0"), "");

    JX::Leaderboard_TableEntry row;
    row.score = JX::Leaderboard_Score::fromS64(1200);
    row.name = "Bo";
    ASSERT_TRUE(table->addOnlineEntry(row, true));
    table->setOnlineStatus(JX::Leaderboard_Table::Online_Loaded);
    Frame();
    EXPECT_EQ(Text(*info, "onlinename0"), "1.\tBo");
    EXPECT_EQ(Text(*info, "onlinescore0"), Money(1200));

    Set(*info, "timespan_click", 1);
    Frame();
    Frame();
    table->setOnlineStatus(JX::Leaderboard_Table::Online_Failed);
    Frame();
    EXPECT_EQ(later.fetches, 2) << "another time span asks again";
    EXPECT_EQ(Text(*info, "onlinename0"), "offline");
    EXPECT_EQ(Text(*info, "onlinescore0"), "");

    Set(*info, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));
    EXPECT_EQ(table->onlineStatus(), JX::Leaderboard_Table::Online_Idle) << "what was asked for is dropped";
    store.setService(nullptr);
}

TEST_F(MenuScreensTest, TheTableOffersFeedbackAfterEveryFiftiethHandUntilItIsAnswered)
{
    const struct Case {
        const char* answer;
        int64_t reward;
        bool answered;
    } cases[] = {
        {"positive", Feedback::thank_you_cash, true},
        {"negative", Feedback::thank_you_cash, true},
        {"dontask", 0, true},
        {"later", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RestartManager();
        StartAtMenu();
        Game().set_current_mode(open_mode);
        ASSERT_TRUE(ArriveAt(screen_poker));
        auto* table = static_cast<Poker*>(manager->GetStates().Current());
        const auto feedback_open = [&] { return table->Children().CurrentId() == screen_feedback; };

        Game().game().poker_hands_count = 49;
        PlayFor(0.5);
        EXPECT_FALSE(feedback_open()) << "not before the fiftieth hand";
        Game().game().poker_hands_count = 50;
        ASSERT_TRUE(PlayUntil(feedback_open, 2.0));
        const int64_t cash = Game().game().cash;
        PlayFor(0.5);
        Set(*table->Children().Current(), c.answer, 1);
        ASSERT_TRUE(PlayUntil([&] { return table->Children().CurrentOrPending() == nullptr; }));
        EXPECT_EQ(Game().game().cash, cash + c.reward);
        EXPECT_EQ(JX::Settings::instance().get(Feedback::answered_setting).toBool(), c.answered);

        PlayFor(1.0);
        EXPECT_FALSE(feedback_open()) << "asked once at this hand";
        Game().game().poker_hands_count = 100;
        PlayFor(1.0);
        EXPECT_EQ(feedback_open(), !c.answered) << "asked again fifty hands later only when not answered";
    }
}

TEST(FeedbackOffer, ComesAtEveryFiftiethHandOnceUntilAnswered)
{
    const struct Case {
        int32_t mode;
        uint32_t hands;
        bool answered;
        uint32_t last_offered;
        bool due;
    } cases[] = {
        {open_mode, 0, false, 0, false},
        {open_mode, 49, false, 0, false},
        {open_mode, 50, false, 0, true},
        {open_mode, 50, false, 50, false},
        {open_mode, 51, false, 50, false},
        {open_mode, 100, false, 50, true},
        {open_mode, 50, true, 0, false},
        {open_mode, 150, true, 100, false},
        // Never inside a timed challenge: its score would hold the thank-you.
        {1, 50, false, 0, false},
        {2, 100, false, 50, false},
        {3, 50, false, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Feedback::due(c.mode, c.hands, c.answered, c.last_offered), c.due)
            << "mode " << c.mode << ", " << c.hands << " hands, answered " << c.answered
            << ", last offered at " << c.last_offered;
}

} // namespace
