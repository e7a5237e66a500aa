// The poker table and its screens as the player sees them: the real window, the build's
// resource folder and Mesa's software renderer. A hand is played from the deal through the
// spinning reels and the win celebration to the win screen; the bet screen, the pay table and
// every result screen are opened; each is kept as a screenshot at 16:9 and at 4:3 and checked
// at a few known places.
#include "AllocationCounter.h"
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameModes.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/results/YouLost.h"
#include "game/screens/results/YouWin.h"
#include "layout/Layout.h"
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
using Hand5 = std::array<Card, hand_size>;

constexpr Hand5 royal_hearts {Card {2, 10}, Card {2, 11}, Card {2, 12}, Card {2, 13}, Card {2, 14}};
constexpr Hand5 low_pair {Card {0, 3}, Card {1, 3}, Card {2, 8}, Card {3, 10}, Card {0, 13}};

struct Shape {
    const char* name;
    const char* size;
};
constexpr Shape shapes[] = {{"16x9", "1280 x 720"}, {"4x3", "1024 x 768"}};

class PokerScreenshotTest : public ShellTest, public testing::WithParamInterface<Shape> {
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
    }

    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
    }

    // Opens the window at a size and reads the resource list and texts for it.
    void OpenAt(const char* size)
    {
        Open();
        ASSERT_TRUE(ReadResourceList());
        ASSERT_TRUE(window->SelectResolution(size));
        ASSERT_TRUE(window->RunOnce());
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen_poker; }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        // The table's own sub-screens of the side games, for their pictures.
        table->Children().RegisterState(new YouWin(nullptr));
        table->Children().RegisterState(new YouLost(screen_side_game_lost));
        ASSERT_TRUE(RunUntil([&] { return WaitingFor(PokerRules::draws_at_deal); }));
    }

    // The resource list of the build's folder, read again whatever an earlier test read.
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
    PokerRules& Rules() { return table->rules(); }
    bool WaitingFor(unsigned draws)
    {
        return Rules().phase() == PokerRules::phase_waiting && Rules().draws_left() == draws && Rules().idle();
    }
    JX::Layout& TableLayout() { return *table->GetLayout(JX::GameState::Slot_Main); }

    bool RunUntil(const std::function<bool()>& done, float seconds = 20.0f)
    {
        const float end = manager->GetTotalTime() + seconds;
        while (!done()) {
            if (manager->GetTotalTime() > end || !window->RunOnce())
                return false;
        }
        return true;
    }
    // Frames until the screens have moved on by that much game time (a slow frame moves them
    // on by at most 0.05 s).
    void RunFor(float seconds)
    {
        float played = 0.0f;
        while (played < seconds && window->RunOnce())
            played += manager->GetStates().Current()->Step();
    }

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

    // A cash history of a game that rose, fell and rose again, one sample a minute.
    static void FillHistory(int32_t mode)
    {
        static constexpr int64_t cash[] = {1000, 1400, 900, 2600, 2100, 3300, 1800, 600, 1500, 4200, 3900, 5000};
        AllStatistics& statistics = AllStatistics::instance();
        statistics.clear(mode);
        int32_t time = 1'800'000'000;
        for (const int64_t sample : cash)
            statistics.sample(mode, sample, time += 60);
    }
    void SwitchToResult(int screen)
    {
        manager->SwitchTo(screen);
        ASSERT_TRUE(RunUntil([&] { return manager->GetStates().Current() && CurrentId() == screen; }));
        RunFor(1.0f);
    }

    Poker* table = nullptr;
    int width_ = 0;
    int height_ = 0;
};

bool Ivory(Pixel p)
{
    return p[0] > 200 && p[1] > 190 && p[2] > 160;
}
bool Light(Pixel p)
{
    return p[0] > 120 && p[1] > 120 && p[2] > 120;
}
bool Felt(Pixel p)
{
    return p[1] > 60 && p[1] > p[0] + 25 && p[1] > p[2] + 15;
}

TEST_P(PokerScreenshotTest, AHandFromTheDealToTheWinAndEveryScreenOfTheTable)
{
    {
        const Shape& shape = GetParam();
        const std::string suffix = std::string("_") + shape.name;
        OpenAt(shape.size);

        const auto waiting = Shot("table_waiting" + suffix);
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
        RunFor(0.6f);
        Shot("you_win2" + suffix);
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
        HoldAll();
        Play(low_pair);
        ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_poker_lost; }));
        RunFor(0.5f);
        Shot("you_lost" + suffix);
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

        FillHistory(open_mode);
        SwitchToResult(screen_game_over);
        // Inside the chart, between its grid lines: its light ground over the dark panel.
        EXPECT_TRUE(Light(At(Shot("gameover" + suffix), 400, 352)));

        GameplayController::live().set_current_mode(1);
        FillHistory(1);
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
    Play(royal_hearts);
    for (Slot& reel : Rules().reels())
        for (int pass = 0; pass < 100; ++pass)
            reel.add_pass();
    RunFor(0.5f);
    ASSERT_FALSE(Rules().idle());
    const size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        window->RunOnce();
    EXPECT_EQ(allocationCount(), before);
    EXPECT_FALSE(Rules().idle()) << "the reels were still spinning";
}

TEST_F(PokerScreenshotTest, AFrameOfTheBankruptScreenWithItsChartAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    FillHistory(open_mode);
    SwitchToResult(screen_game_over);
    const size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        window->RunOnce();
    EXPECT_EQ(allocationCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PokerScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
