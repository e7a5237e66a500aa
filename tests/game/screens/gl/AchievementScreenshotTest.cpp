// The achievement screens as the player sees them: the real window, the build's resource
// folder and Mesa's software renderer. Achievements earned on the poker table pop up over it
// between hands, a level-up shows its screen, and the list shows the earned and the unearned
// medals on its first and last page, in English and in German; each is kept as a screenshot
// at 16:9 and at 4:3 and checked at a few known places.
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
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
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using shell_test::ShellTest;
using namespace Tolvik;

namespace {

using Pixel = std::array<int, 3>;

struct Shape {
    const char* name;
    const char* size;
};
constexpr Shape shapes[] = {{"16x9", "1280 x 720"}, {"4x3", "1024 x 768"}};

class AchievementScreenshotTest : public ShellTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, TOLVIK_BUILD_RES);
        GameplayController& game = GameplayController::live();
        for (int32_t mode = 0; mode < mode_count; ++mode)
            game.stored(mode)->game_finished = true;
        game.game() = GameplayRecord {};
        game.set_current_mode(open_mode);
        game.set_experience(0);
        records = std::make_unique<GameRecords>(
            manager->GetLeaderboards(), AllStatistics::instance(), JX::LocaleManager::instance());
        game.set_services(records.get());
    }
    void TearDown() override
    {
        GameplayController::live().set_services(nullptr);
        JX::Settings::instance().set("language", "en");
        ShellTest::TearDown();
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
        Open();
        ASSERT_TRUE(ReadResourceList());
        ASSERT_TRUE(window->SelectResolution(size));
        ASSERT_TRUE(window->RunOnce());
        SwitchTo(screen_poker);
        table = static_cast<Poker*>(manager->GetStates().Current());
        ASSERT_TRUE(RunUntil([&] { return Between(); }));
    }
    static bool ReadResourceList()
    {
        int width = 0;
        int height = 0;
        JX::RAL::getViewportSize(width, height);
        JX::TString list;
        JX::Resources::instance().clear();
        return JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
            && JX::Resources::instance().define(list, width, height);
    }

    int CurrentId() const { return manager->GetStates().CurrentId(); }
    bool Between()
    {
        PokerRules& rules = table->rules();
        return rules.phase() == PokerRules::phase_waiting && rules.draws_left() == PokerRules::draws_at_deal
            && rules.idle();
    }
    int SubScreen() const { return table->Children().CurrentId(); }
    JX::Layout& SubLayout() const { return *table->Children().Current()->GetLayout(JX::GameState::Slot_Main); }
    JX::Layout& CurrentLayout() { return *manager->GetStates().Current()->GetLayout(JX::GameState::Slot_Main); }

    bool RunUntil(const std::function<bool()>& done, float seconds = 20.0f)
    {
        const float end = manager->GetTotalTime() + seconds;
        while (!done()) {
            if (manager->GetTotalTime() > end || !window->RunOnce())
                return false;
        }
        return true;
    }
    void RunFor(float seconds)
    {
        float played = 0.0f;
        while (played < seconds && window->RunOnce())
            played += manager->GetStates().Current()->Step();
    }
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

    std::vector<uint8_t> Shot(const std::string& name)
    {
        int width = 0;
        int height = 0;
        window->GetDrawingSize(width, height);
        JX::RAL::clear(JX::RAL::ClearAllBuffers);
        manager->GetStates().Current()->Draw();
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        EXPECT_TRUE(JX::RAL::readPixels(0, 0, width, height, rgba.data()));
        const size_t row = static_cast<size_t>(width) * 4;
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
        const std::string output = TOLVIK_TEST_OUTPUT;
        std::filesystem::create_directories(output);
        EXPECT_TRUE(JX::writePng((output + "/" + name + ".png").c_str(), rgba.data(), width, height));
        width_ = width;
        height_ = height;
        return rgba;
    }
    // The pixel at a point of the 1280 x 720 design area (the middle band of any window shape).
    Pixel At(const std::vector<uint8_t>& rgba, float x, float y) const
    {
        const float scale = static_cast<float>(width_) / 1280.0f;
        const int px = static_cast<int>(x * scale);
        const int py = static_cast<int>((height_ - 720.0f * scale) / 2.0f + y * scale);
        const size_t i = (static_cast<size_t>(py) * width_ + px) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    std::unique_ptr<GameRecords> records;
    Poker* table = nullptr;
    int width_ = 0;
    int height_ = 0;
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
bool Felt(Pixel p)
{
    return p[1] > 60 && p[1] > p[0] + 25 && p[1] > p[2] + 15;
}
bool DeepRed(Pixel p)
{
    return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
}

TEST_P(AchievementScreenshotTest, PopUpsOverTheTableAndTheListInBothLanguages)
{
    const Shape& shape = GetParam();
    const std::string suffix = std::string("_") + shape.name;
    OpenAt(shape.size);

    // A pair of jacks, a fifth hand and level 10 earned at once: they pop up one by one.
    records->unlock_achievement(aid_one_pair);
    GameplayController::live().game().poker_hands_count = 5;
    WaitForPopUp(screen_got_achievement);
    const auto got = Shot("got_achievement" + suffix);
    EXPECT_TRUE(Felt(At(got, 420, 260))) << "the pop-up's felt";
    EXPECT_TRUE(Gold(At(got, 640, 236))) << "the medal's gold rosette";
    ClosePopUp();
    WaitForPopUp(screen_got_achievement);
    ClosePopUp();

    GameplayController::live().game().cash = 5600;
    WaitForPopUp(screen_level_up);
    const auto level = Shot("levelup" + suffix);
    EXPECT_TRUE(DeepRed(At(level, 420, 300))) << "the level-up panel's red";
    EXPECT_TRUE(Gold(At(level, 640, 204))) << "the badge's gold rosette";
    ClosePopUp();
    // Level 10 earns its achievement, which pops up next.
    WaitForPopUp(screen_got_achievement);
    Shot("got_achievement_level" + suffix);
    ClosePopUp();

    SwitchTo(screen_achievements);
    RunFor(1.0f);
    const auto list = Shot("achievements" + suffix);
    // The medals' rims: steel on the first tile ("vulture", not earned), gold on the third
    // (five hands) and on the eighth (a pair).
    EXPECT_TRUE(Slate(At(list, 102, 178))) << "the unearned medal's steel rim";
    EXPECT_TRUE(Slate(At(list, 74, 232))) << "the unearned medal's slate face";
    EXPECT_TRUE(Gold(At(list, 922, 178))) << "the earned medal's gold rim";
    EXPECT_TRUE(Gold(At(list, 512, 466))) << "the earned medal's gold rim";
    manager->DispatchEvent(JX::Input::Code_WheelBackward);
    window->RunOnce();
    manager->DispatchEvent(JX::Input::Code_WheelBackward);
    window->RunOnce();
    manager->DispatchEvent(JX::Input::Code_WheelBackward);
    RunFor(1.0f);
    Shot("achievements_levels" + suffix);

    JX::Settings::instance().set("language", "de");
    SwitchTo(screen_poker);
    SwitchTo(screen_achievements);
    RunFor(1.0f);
    Shot("achievements_de" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AchievementScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
