// The main menu, the mode information screen (both tabs, with a cash history and a long name)
// and the feedback request as the player sees them: the real window, the build's resource
// folder and Mesa's software renderer, kept as screenshots at 16:9 and 4:3 in English and in
// German and checked at a few known places; and a frame of the online score rows, which are filled every frame, allocates
// nothing.
#include "AllocationCounter.h"
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"
#include "game/rules/ScoreTables.h"
#include "game/screens/base/StateWithStatusBar.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "core/NameHash.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"
#include "online/Leaderboards.h"
#include "render/Font.h"

#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

// A cash history that rose, fell and rose again.
constexpr int64_t history[] = {100, 400, 250, 900, 700, 1600, 1200, 500, 1100, 2300, 2000, 2900};

class MenuScreenshotTest : public ScreenshotTest {
protected:
    MenuScreenshotTest()
        : ScreenshotTest(no_mode)
    {
    }

    void TearDown() override
    {
        manager->GetSettings().set("language", "en");
        ScreenshotTest::TearDown();
    }

    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        menu = new MainMenu;
        manager->RegisterState(menu);
        manager->RegisterState(new Poker);
    }

    // Opens the window at a size with the modes' score tables, and enters the menu.
    void OpenAt(const char* size)
    {
        add_score_tables(manager->GetLeaderboards());
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        manager->SwitchTo(screen_main_menu);
        ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_main_menu && !manager->GetStates().IsSwitching(); }));
        // The welcome comes on the menu's first show; the player closes it.
        ASSERT_TRUE(RunUntil([&] {
            return menu->Children().CurrentId() == screen_welcome && !menu->Children().IsSwitching();
        }));
        MainOf(*menu->Children().Current()).SetVariableInt("back_click", 1);
        ASSERT_TRUE(RunUntil([&] { return menu->Children().CurrentOrPending() == nullptr; }));
    }

    JX::GameState* Info() const { return menu->Children().Current(); }

    // Opens a mode's information screen from the menu, as a click on its card does.
    void OpenInfo(int32_t mode)
    {
        MainOf(*menu).SetVariableInt("selected", mode + 1);
        ASSERT_TRUE(RunUntil([&] { return Info() && !menu->Children().IsSwitching(); }));
        RunFor(0.8f);
    }

    // A score with a name too long for its row (the table keeps 32 characters of it).
    void AddLongName(int32_t mode)
    {
        JX::Leaderboard_TableEntry entry;
        entry.score = JX::Leaderboard_Score::fromS64(123456789);
        manager->GetLeaderboards().FindTable(mode)->addEntry(entry, "WOLFGANG MAXIMILIAN VON HOHENWALD");
    }

    void ShootTheMenus(const char* language);

    MainMenu* menu = nullptr;
};

bool Gold(Pixel p)
{
    return p[0] > 150 && p[1] > 110 && p[0] > p[2] + 60;
}

// The menu, a mode's information on both tabs and the feedback request in a language (its code,
// which the screenshots' names end with unless it is English).
void MenuScreenshotTest::ShootTheMenus(const char* language)
{
    const Shape& shape = GetParam();
    const bool english = std::string(language) == "en";
    const std::string suffix = std::string("_") + shape.name + (english ? "" : std::string("_") + language);
    OpenAt(shape.size);
    manager->GetSettings().set("language", language);
    RunFor(1.2f);
    const auto menu_shot = Shot("mainmenu" + suffix);
    // The red band of the first card, and the gold rim of the last.
    EXPECT_TRUE(DeepRed(At(menu_shot, 265, 455))) << "the casino card's band";
    // A label is drawn at the buttons' size unless it would not fit its face in this language:
    // "Achievements" is drawn smaller, "Erfolge" is not.
    const JX::Layout_Item* achievements = MainOf(*menu).FindItem(JX::nameHash("achievements_label"));
    const JX::Layout_Item* options = MainOf(*menu).FindItem(JX::nameHash("options_label"));
    ASSERT_TRUE(achievements && options);
    if (english)
        EXPECT_LT(achievements->measuredTextSize[1], options->measuredTextSize[1]);
    else
        EXPECT_FLOAT_EQ(achievements->measuredTextSize[1], options->measuredTextSize[1]);
    EXPECT_TRUE(Gold(At(menu_shot, 1015, 208))) << "the 24-hour card's rim";

    // The open casino: the only mode that asks for feedback (never a timed challenge).
    GameplayController::live().stored(0)->game_finished = false;
    GameplayController::live().stored(0)->cash = 2900;
    GameplayController::live().stored(0)->game_time = 754.0f;
    GameplayController::live().stored(0)->start_date = 1'800'000'000;
    // The game's cash has reached a level and earned achievements; their screens would come
    // before the feedback request, which the last picture is about.
    GameplayController& game = GameplayController::live();
    while (game.experience() < max_level && game.stored(0)->cash >= level_threshold(game.experience() + 1))
        game.set_experience(game.experience() + 1);
    FillHistory(0, history);
    AddLongName(0);
    OpenInfo(0);
    const auto info_shot = Shot("gameinfo_local" + suffix);
    // Rank and name stand apart: the tab between them reaches past the widest rank, "10.".
    JX::Layout_Item* row = MainOf(*Info()).FindItem(JX::nameHash("localname0"));
    ASSERT_TRUE(row && row->font);
    row->font->setTextScale(1.0f);
    EXPECT_GT(row->font->measureText("1.\t", 0, false), row->font->measureText("10. ", 0, false));
    // Inside the chart, between its grid lines: its light ground.
    EXPECT_TRUE(Light(At(info_shot, 120, 440))) << "the chart";
    EXPECT_TRUE(DeepRed(At(info_shot, 732, 100))) << "the chosen tab, beside its label";

    MainOf(*Info()).SetVariableInt("seltab", 2);
    RunFor(0.5f);
    const auto online_shot = Shot("gameinfo_online" + suffix);
    EXPECT_TRUE(DeepRed(At(online_shot, 952, 100))) << "the chosen tab, beside its label";

    MainOf(*Info()).SetVariableInt("play_click", 1);
    ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }));
    RunFor(0.5f);
    StateWithStatusBar::set_achievement_popups(false);
    GameplayController::live().game().poker_hands_count = 50;
    auto* table = static_cast<Poker*>(manager->GetStates().Current());
    const bool offered = RunUntil([&] { return table->Children().CurrentId() == screen_feedback; });
    StateWithStatusBar::set_achievement_popups(true);
    ASSERT_TRUE(offered);
    RunFor(0.8f);
    const auto feedback_shot = Shot("feedback" + suffix);
    EXPECT_TRUE(Gold(At(feedback_shot, 780, 312))) << "the frowning face's rim";
}

TEST_P(MenuScreenshotTest, TheMenuTheModeInformationAndTheFeedbackRequest)
{
    ShootTheMenus("en");
}

TEST_P(MenuScreenshotTest, TheMenuTheModeInformationAndTheFeedbackRequestInGerman)
{
    ShootTheMenus("de");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_F(MenuScreenshotTest, AFrameOfTheOnlineScoreRowsAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    // Signed in with online rows to show, among them a name to cut.
    JX::Leaderboards& store = manager->GetLeaderboards();
    JX::Leaderboard_Service accepting;
    store.setService(&accepting);
    ASSERT_TRUE(store.Register("Anna", "anna@example.org"));
    store.SetTimeRange(JX::Leaderboards::TimeRange_AllTime);
    JX::Leaderboard_TableEntry row;
    row.score = JX::Leaderboard_Score::fromS64(98765);
    row.name = "WOLFGANG MAXIMILIAN VON HOHENWALD";
    ASSERT_TRUE(store.FindTable(0)->addOnlineEntry(row, true));
    OpenInfo(0);
    MainOf(*Info()).SetVariableInt("seltab", 2);
    RunFor(0.5f);
    ASSERT_NE(std::string(MainOf(*Info()).GetVariable("onlinename0").c_str()).find("..."), std::string::npos)
        << MainOf(*Info()).GetVariable("onlinename0").c_str();
    EXPECT_EQ(AllocationsInFrames(), 0u);
    store.setService(nullptr);
}

} // namespace
