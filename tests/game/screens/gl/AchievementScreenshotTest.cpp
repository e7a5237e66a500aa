// The achievement screens as the player sees them: the real window, the build's resource
// folder and Mesa's software renderer. Achievements earned on the poker table pop up over it
// between hands, a level-up shows its screen, and the list shows the earned and the unearned
// medals on its first and last page, in English and in German; each is kept as a screenshot
// at 16:9 and at 4:3 and checked at a few known places.
#include "ScreenshotTest.h"

#include "app/GameState_Layouts.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "game/rules/AchievementTable.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameRecords.h"
#include "game/rules/GameplayController.h"
#include "game/screens/achievements/Achievements.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/Layout.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace screenshot_test;
using namespace Tolvik;

namespace {

class AchievementScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        GameplayController& game = GameplayController::live();
        game.set_experience(0);
        records = std::make_unique<GameRecords>(
            manager->GetLeaderboards(), AllStatistics::instance(), JX::LocaleManager::instance());
        game.set_services(records.get());
    }
    void TearDown() override
    {
        GameplayController::live().set_services(nullptr);
        JX::Settings::instance().set("language", "en");
        ScreenshotTest::TearDown();
        records.reset();
    }

    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
        manager->RegisterState(new Achievements);
    }

    void OpenAt(const char* size)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindowAt(size));
        SwitchTo(screen_poker);
        table = static_cast<Poker*>(manager->GetStates().Current());
        ASSERT_TRUE(RunUntil([&] { return Between(); }));
    }

    bool Between() const { return TableWaits(table->rules(), PokerRules::draws_at_deal); }
    int SubScreen() const { return table->Children().CurrentId(); }
    JX::Layout& SubLayout() const { return MainOf(*table->Children().Current()); }

    void SwitchTo(int screen)
    {
        manager->SwitchTo(screen);
        ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen && !manager->GetStates().IsSwitching(); }));
    }
    // Opens the pop-up that shows next and plays until it stands.
    void WaitForPopUp(int screen)
    {
        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen && !table->Children().IsSwitching(); }));
        RunFor(1.2f);
    }
    void ClosePopUp()
    {
        SubLayout().SetVariableInt("continue_click", 1);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() < 0; }));
    }

    void ShootTheAchievements(const char* language);

    std::unique_ptr<GameRecords> records;
    Poker* table = nullptr;
};

// Gold: much more red and green than blue.
bool Gold(Pixel p)
{
    return p[0] > 150 && p[1] > 110 && p[2] < p[1] - 40;
}
// The slate of an unearned medal: grey, no colour.
bool Slate(Pixel p)
{
    return p[0] < 200 && std::abs(p[0] - p[2]) < 30 && std::abs(p[1] - p[2]) < 30;
}

// The pop-ups over the table, the level-up and the list in a language (its code, which the
// screenshots' names end with unless it is English).
void AchievementScreenshotTest::ShootTheAchievements(const char* language)
{
    const Shape& shape = GetParam();
    const bool english = std::string(language) == "en";
    const std::string suffix = std::string("_") + shape.name + (english ? "" : std::string("_") + language);
    OpenAt(shape.size);
    JX::Settings::instance().set("language", language);

    // A pair of jacks: its pop-up with the medal.
    records->unlock_achievement(aid_one_pair);
    WaitForPopUp(screen_got_achievement);
    const auto got = Shot("got_achievement" + suffix);
    EXPECT_TRUE(Felt(At(got, 420, 260))) << "the pop-up's felt";
    EXPECT_TRUE(Gold(At(got, 640, 206))) << "the medal's gold rosette";
    ClosePopUp();
    // Two pairs and a fifth hand earned at once: one pop-up lists both.
    records->unlock_achievement(aid_two_pairs);
    GameplayController::live().game().poker_hands_count = 5;
    WaitForPopUp(screen_got_achievement);
    EXPECT_EQ(SubLayout().GetVariable(JX::nameHash("arch_count")).toInt(), 2);
    const auto both = Shot("got_achievements" + suffix);
    EXPECT_TRUE(Felt(At(both, 640, 206))) << "no medal over the list";
    ClosePopUp();

    GameplayController::live().game().cash = 5600;
    WaitForPopUp(screen_level_up);
    const auto level = Shot("levelup" + suffix);
    EXPECT_TRUE(DeepRed(At(level, 420, 300))) << "the level-up panel's red";
    EXPECT_TRUE(Gold(At(level, 640, 172))) << "the badge's gold rosette";
    // Level 10 earns its achievement, which the level-up lists: no pop-up follows.
    EXPECT_FALSE(SubLayout().GetVariable(JX::nameHash("arch_list")).empty());
    ClosePopUp();
    RunFor(1.0f);
    EXPECT_LT(SubScreen(), 0);

    SwitchTo(screen_achievements);
    RunFor(1.0f);
    const auto list = Shot("achievements" + suffix);
    // The medals' rims: steel on the first tile ("vulture", not earned), gold on the third
    // (five hands, the first of the second row).
    EXPECT_TRUE(Slate(At(list, 155, 202))) << "the unearned medal's steel rim";
    EXPECT_TRUE(Slate(At(list, 135, 240))) << "the unearned medal's slate face";
    EXPECT_TRUE(Gold(At(list, 155, 326))) << "the earned medal's gold rim";
    EXPECT_TRUE(Slate(At(list, 713, 202))) << "the second tile's medal, not earned";
    // On to the fifth page, where level 10 (earned) is the first of the third row.
    for (int turn = 0; turn < 4; ++turn) {
        manager->DispatchEvent(JX::Input::Code_WheelBackward);
        window->RunOnce();
    }
    RunFor(1.0f);
    ASSERT_EQ(static_cast<Achievements*>(manager->GetStates().Current())->page(), 4u);
    const auto levels = Shot("achievements_levels" + suffix);
    EXPECT_TRUE(Gold(At(levels, 155, 450))) << "level 10's gold rim";
}

TEST_P(AchievementScreenshotTest, PopUpsOverTheTableAndTheList)
{
    ShootTheAchievements("en");
}

TEST_P(AchievementScreenshotTest, PopUpsOverTheTableAndTheListInGerman)
{
    ShootTheAchievements("de");
}

INSTANTIATE_TEST_SUITE_P(Shapes, AchievementScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
