// The main menu, the mode information screen (both tabs, with a cash history and a long name)
// and the feedback request as the player sees them: the real window, the build's resource
// folder and Mesa's software renderer, kept as screenshots at 16:9 and 4:3 and checked at a few
// known places; and a frame of the online score rows, which are filled every frame, allocates
// nothing.
#include "AllocationCounter.h"
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/rules/ScoreTables.h"
#include "game/screens/menus/MainMenu.h"
#include "game/screens/poker/Poker.h"
#include "layout/Layout.h"
#include "online/Leaderboards.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <array>
#include <filesystem>
#include <functional>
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

class MenuScreenshotTest : public ShellTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, TOLVIK_BUILD_RES);
        GameplayController& game = GameplayController::live();
        for (int32_t mode = 0; mode < mode_count; ++mode)
            game.stored(mode)->game_finished = true;
        game.game() = GameplayRecord {};
        game.set_current_mode(no_mode);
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
        Open();
        ASSERT_TRUE(ReadResourceList());
        ASSERT_TRUE(window->SelectResolution(size));
        ASSERT_TRUE(window->RunOnce());
        manager->SwitchTo(screen_main_menu);
        ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_main_menu && !manager->GetStates().IsSwitching(); }));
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
    JX::GameState* Info() const { return menu->Children().Current(); }
    JX::Layout& MainOf(JX::GameState& state) { return *state.GetLayout(JX::GameState::Slot_Main); }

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

    // Opens a mode's information screen from the menu, as a click on its card does.
    void OpenInfo(int32_t mode)
    {
        MainOf(*menu).SetVariableInt("selected", mode + 1);
        ASSERT_TRUE(RunUntil([&] { return Info() && !menu->Children().IsSwitching(); }));
        RunFor(0.8f);
    }

    // Draws the running state again without presenting, keeps it as a screenshot and answers
    // the frame (rows from the top).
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

    // A cash history that rose, fell and rose again, one sample a minute.
    static void FillHistory(int32_t mode)
    {
        static constexpr int64_t cash[] = {100, 400, 250, 900, 700, 1600, 1200, 500, 1100, 2300, 2000, 2900};
        AllStatistics& statistics = AllStatistics::instance();
        statistics.clear(mode);
        int32_t time = 1'800'000'000;
        for (const int64_t sample : cash)
            statistics.sample(mode, sample, time += 60);
    }
    // A score with a name too long for its row (the table keeps 32 characters of it).
    void AddLongName(int32_t mode)
    {
        JX::Leaderboard_TableEntry entry;
        entry.score = JX::Leaderboard_Score::fromS64(123456789);
        manager->GetLeaderboards().FindTable(mode)->addEntry(entry, "WOLFGANG MAXIMILIAN VON HOHENWALD");
    }

    MainMenu* menu = nullptr;
    int width_ = 0;
    int height_ = 0;
};

bool Gold(Pixel p)
{
    return p[0] > 150 && p[1] > 110 && p[0] > p[2] + 60;
}
bool Red(Pixel p)
{
    return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
}
bool Light(Pixel p)
{
    return p[0] > 120 && p[1] > 120 && p[2] > 120;
}

TEST_P(MenuScreenshotTest, TheMenuTheModeInformationAndTheFeedbackRequest)
{
    const Shape& shape = GetParam();
    const std::string suffix = std::string("_") + shape.name;
    OpenAt(shape.size);
    RunFor(1.2f);
    const auto menu_shot = Shot("mainmenu" + suffix);
    // The red band of the first card, and the gold rim of the last.
    EXPECT_TRUE(Red(At(menu_shot, 265, 455))) << "the casino card's band";
    EXPECT_TRUE(Gold(At(menu_shot, 1015, 208))) << "the 24-hour card's rim";

    GameplayController::live().stored(2)->game_finished = false;
    GameplayController::live().stored(2)->cash = 2900;
    GameplayController::live().stored(2)->game_time = 754.0f;
    GameplayController::live().stored(2)->start_date = 1'800'000'000;
    FillHistory(2);
    AddLongName(2);
    OpenInfo(2);
    const auto info_shot = Shot("gameinfo_local" + suffix);
    // Inside the chart, between its grid lines: its light ground.
    EXPECT_TRUE(Light(At(info_shot, 120, 440))) << "the chart";
    EXPECT_TRUE(Red(At(info_shot, 732, 100))) << "the chosen tab, beside its label";

    MainOf(*Info()).SetVariableInt("seltab", 2);
    RunFor(0.5f);
    const auto online_shot = Shot("gameinfo_online" + suffix);
    EXPECT_TRUE(Red(At(online_shot, 952, 100))) << "the chosen tab, beside its label";

    MainOf(*Info()).SetVariableInt("play_click", 1);
    ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }));
    RunFor(0.5f);
    GameplayController::live().game().poker_hands_count = 50;
    auto* table = static_cast<Poker*>(manager->GetStates().Current());
    ASSERT_TRUE(RunUntil([&] { return table->Children().CurrentId() == screen_feedback; }));
    RunFor(0.8f);
    const auto feedback_shot = Shot("feedback" + suffix);
    EXPECT_TRUE(Gold(At(feedback_shot, 780, 312))) << "the frowning face's rim";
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
    const size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        window->RunOnce();
    EXPECT_EQ(allocationCount(), before);
    store.setService(nullptr);
}

} // namespace
