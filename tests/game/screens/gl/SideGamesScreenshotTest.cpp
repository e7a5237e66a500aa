// The card roulette and find the queen as the player sees them: the real window, the build's
// resource folder and Mesa's software renderer. Each game is entered straight from the splash,
// played from the choice through the spinning wheel or the shuffle to its result, kept as
// screenshots at 16:9 and at 4:3 and checked at a few known places; and a frame of the spinning
// wheel and of the shuffle in full motion allocates nothing.
#include "AllocationCounter.h"
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "game/rules/GameModes.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/sidegames/Roulette.h"
#include "game/screens/sidegames/StreetShuffle.h"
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

struct Shape {
    const char* name;
    const char* size;
};
constexpr Shape shapes[] = {{"16x9", "1280 x 720"}, {"4x3", "1024 x 768"}};

class SideGamesScreenshotTest : public ShellTest, public testing::WithParamInterface<Shape> {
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
        // A game in play, as the poker table starts one before any side game.
        game.load_mode(open_mode, false);
        set_gamble_lost(false);
    }

    void RegisterScreens() override
    {
        manager->RegisterState(new JX::GameState_Layouts(screen_splash, JX::GameState_Layouts::Files {}));
        manager->RegisterState(new Poker);
        manager->RegisterState(new StreetShuffle);
        manager->RegisterState(new Roulette);
    }

    void OpenAt(const char* size)
    {
        Open();
        ASSERT_TRUE(ReadResourceList());
        ASSERT_TRUE(window->SelectResolution(size));
        ASSERT_TRUE(window->RunOnce());
    }
    // Enters a side game with a win of 10 × 3 at stake.
    template <typename Screen>
    Screen* Enter(int id)
    {
        GameplayController& game = GameplayController::live();
        game.game().bet = 10;
        game.game().multiplier = 3;
        game.game().multiplier2 = 1;
        manager->SwitchTo(id);
        EXPECT_TRUE(RunUntil([&] { return CurrentId() == id && !manager->GetStates().IsSwitching(); }));
        RunFor(0.8f);
        return static_cast<Screen*>(manager->GetStates().Current());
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
    int SubScreen() const { return manager->GetStates().Current()->Children().CurrentId(); }
    JX::Layout& Main() const { return *manager->GetStates().Current()->GetLayout(JX::GameState::Slot_Main); }

    // Frames until done holds, for at most seconds of the manager's clock.
    bool RunUntil(const std::function<bool()>& done, float seconds = 60.0f)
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

    // The roulette's wheel turning with a bet on red, kept turning for a while.
    Roulette* Spin()
    {
        auto* roulette = Enter<Roulette>(screen_roulette);
        Main().GetVariable("bet") = "red_1";
        RunFor(0.3f);
        Main().SetVariableInt("start_click", 1);
        EXPECT_TRUE(RunUntil([&] { return roulette->phase() == Roulette::phase_spinning; }, 2.0f));
        roulette->wheel().spin(180.0f);
        return roulette;
    }
    // Find the queen started and in the middle of its swaps.
    StreetShuffle* Shuffle()
    {
        auto* shuffle = Enter<StreetShuffle>(screen_street_shuffle);
        Main().SetVariableInt(StreetShuffle::start_trigger, StreetShuffle::started);
        EXPECT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_shuffling; }, 2.0f));
        return shuffle;
    }

    int width_ = 0;
    int height_ = 0;
};

bool Ivory(Pixel p)
{
    return p[0] > 200 && p[1] > 190 && p[2] > 160;
}
bool Reddish(Pixel p)
{
    return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
}
bool Dark(Pixel p)
{
    return p[0] < 70 && p[1] < 70 && p[2] < 70;
}

TEST_P(SideGamesScreenshotTest, BothGamesFromTheChoiceToTheResult)
{
    const std::string suffix = std::string("_") + GetParam().name;
    OpenAt(GetParam().size);

    auto* roulette = Enter<Roulette>(screen_roulette);
    const auto choose = Shot("roulette_choose" + suffix);
    // The card under the pointer shows its ivory face; the red field of the board is red.
    EXPECT_TRUE(Ivory(At(choose, 722, 280)));
    EXPECT_TRUE(Reddish(At(choose, 135, 548)));
    EXPECT_TRUE(Dark(At(choose, 135, 646)));
    Main().GetVariable("bet") = "red_3";
    RunFor(0.5f);
    Shot("roulette_bet" + suffix);
    Main().SetVariableInt("start_click", 1);
    ASSERT_TRUE(RunUntil([&] { return roulette->phase() == Roulette::phase_spinning; }, 2.0f));
    RunFor(1.1f);
    Shot("roulette_spinning" + suffix);
    ASSERT_TRUE(RunUntil([&] { return SubScreen() >= 0; }));
    RunFor(0.8f);
    const bool won = SubScreen() == screen_side_game_won;
    Shot(std::string(won ? "roulette_won" : "roulette_lost") + suffix);
    // Collected, or drained: either way the game goes back to the table.
    if (won)
        manager->GetStates().Current()->Children().Current()->GetLayout(JX::GameState::Slot_Main)->SetVariableInt(
            "cashin_click", 1);
    ASSERT_TRUE(RunUntil([&] { return CurrentId() == screen_poker && !manager->GetStates().IsSwitching(); }))
        << "screen " << CurrentId() << ", switching " << manager->GetStates().IsSwitching() << ", lost "
        << gamble_lost() << ", time " << manager->GetTotalTime();

    set_gamble_lost(false);
    auto* shuffle = Enter<StreetShuffle>(screen_street_shuffle);
    const auto ready = Shot("streetshuffle_ready" + suffix);
    // The middle card's back is dark with its red medallion; the cloth is felt.
    EXPECT_TRUE(Reddish(At(ready, 640, 330)));
    EXPECT_TRUE(Dark(At(ready, 600, 240)));
    Main().SetVariableInt(StreetShuffle::start_trigger, StreetShuffle::started);
    ASSERT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_shuffling; }, 2.0f));
    RunFor(1.13f);
    Shot("streetshuffle_shuffling" + suffix);
    ASSERT_TRUE(RunUntil([&] { return shuffle->phase() == StreetShuffle::phase_choose; }));
    RunFor(0.5f);
    Shot("streetshuffle_choose" + suffix);
    Main().SetVariableInt("selected_card", CardShuffle::queen);
    RunFor(1.5f);
    const auto open = Shot("streetshuffle_open" + suffix);
    // The queen of hearts, lifted where the queen ended up: an ivory face.
    const float queen_x = 390.0f + 250.0f * static_cast<float>(shuffle->shuffle().record(CardShuffle::queen).place);
    EXPECT_TRUE(Ivory(At(open, queen_x - 60, 200)));
    ASSERT_TRUE(RunUntil([&] { return SubScreen() == screen_side_game_won; }));
    RunFor(0.8f);
    Shot("streetshuffle_won" + suffix);
}

TEST_F(SideGamesScreenshotTest, AFrameOfTheSpinningWheelAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    Roulette* roulette = Spin();
    RunFor(0.5f);
    const size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        window->RunOnce();
    EXPECT_EQ(allocationCount(), before);
    EXPECT_EQ(roulette->phase(), Roulette::phase_spinning) << "the wheel was still turning";
}

TEST_F(SideGamesScreenshotTest, AFrameOfTheShuffleAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted in this build";
    OpenAt("960 x 640");
    StreetShuffle* shuffle = Shuffle();
    // Short frames of game time, so that the swaps outlast the measurement on a slow driver.
    manager->SetFixedFrameStep(1.0f / 600.0f);
    RunFor(0.05f);
    const size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        window->RunOnce();
    EXPECT_EQ(allocationCount(), before);
    EXPECT_EQ(shuffle->phase(), StreetShuffle::phase_shuffling) << "the cards were still moving";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SideGamesScreenshotTest, testing::ValuesIn(shapes),
    [](const testing::TestParamInfo<Shape>& info) { return std::string("at") + info.param.name; });

} // namespace
