/*
 * Base fixture for the screenshot tests: it drives the real window frame by frame on the manager's
 * game clock, draws the current screen in full, reads the pixels back and saves them as PNGs.
 * SetUp fixes the frame step, points resources at the build folder and resets every mode's stored
 * game, so each test starts from a fresh record. Shot sets the window size that At relies on, so a
 * frame must be shot before At reads it. AllocationsInFrames and FramesRetainedAsDrawnInFull
 * switch to showing every frame and restore the shared step setting afterwards.
 */
#include "ScreenshotTest.h"

#include "AllocationCounter.h"

#include "appcore/Settings.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameplayController.h"
#include "game/rules/PokerRules.h"
#include "layout/Layout.h"
#include "render/LevelCheck.h"
#include "render/PictureLoader.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace screenshot_test {

using namespace Tolvik;

namespace {

// Writes OpenGL's read-back (rows from the bottom) as a PNG in the test output folder.
void savePng(const std::string& name, std::vector<uint8_t>& rgba, int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps whole rows from both ends towards the middle, so the caller's buffer is left top-down;
    // the middle row of an odd height stays put.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
    const std::string output = TOLVIK_TEST_OUTPUT;
    std::filesystem::create_directories(output);
    EXPECT_TRUE(JX::writePng((output + "/" + name + ".png").c_str(), rgba.data(), width, height));
}

} // namespace

ScreenshotTest::ScreenshotTest(int32_t mode, float wait_seconds)
    : mode_(mode)
    , wait_seconds_(wait_seconds)
{
}

void ScreenshotTest::SetUp()
{
    ShellTest::SetUp();
    // Shots draw their own frames; of the frames between them only some fill their pixels.
    manager->SetFixedFrameStep(frameStep, framesPerShow);
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, TOLVIK_BUILD_RES);
    GameplayController& game = GameplayController::live();
    // Every stored game of every mode counts as finished, so no earlier game is resumed.
    for (int32_t mode = 0; mode < mode_count; ++mode)
        game.stored(mode)->game_finished = true;
    game.game() = GameplayRecord {};
    game.set_current_mode(mode_);
    JX::LevelCheck::reset();
}

void ScreenshotTest::TearDown()
{
    EXPECT_EQ(JX::LevelCheck::misses(), 0u) << "draws wanted a mipmap level their texture had left out";
    ShellTest::TearDown();
}

void ScreenshotTest::OpenWindowAt(const char* size)
{
    Open();
    // Must follow Open so the viewport size passed to the resource definitions is the window's
    // own.
    ASSERT_TRUE(ReadResourceList());
    ASSERT_TRUE(window->SelectResolution(size));
    ASSERT_TRUE(window->RunOnce());
}

bool ScreenshotTest::ReadResourceList()
{
    int width = 0;
    int height = 0;
    JX::RAL::getViewportSize(width, height);
    JX::TString list;
    JX::Resources::instance().clear();
    return JX::readWholeFile("res.xml", JX::PathBuilder::Slot_Resources, list)
        && JX::Resources::instance().define(list, width, height);
}

int ScreenshotTest::CurrentId() const
{
    return manager->GetStates().CurrentId();
}

JX::Layout& ScreenshotTest::MainOf(JX::GameState& state)
{
    return *state.GetLayout(JX::GameState::Slot_Main);
}

bool ScreenshotTest::RunUntil(const std::function<bool()>& done, float seconds)
{
    // The deadline is in game time, not wall time; a closed window also ends the wait with false.
    const float end = manager->GetTotalTime() + seconds;
    while (!done()) {
        if (manager->GetTotalTime() > end || !window->RunOnce())
            return false;
    }
    return true;
}

void ScreenshotTest::RunFor(float seconds)
{
    float played = 0.0f;
    while (played < seconds && window->RunOnce())
        played += manager->GetStates().Current()->Step();
}

void ScreenshotTest::SettlePictures()
{
    JX::PictureLoader& loader = JX::PictureLoader::instance();
    // Wall-clock limit, since loading pictures is not tied to game time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (loader.waitingCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the pictures on their way never came";
        // A very large budget lets each pass upload everything decoded so far.
        loader.uploadDecoded(1.0e9);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

size_t ScreenshotTest::AllocationsInFrames(int frames)
{
    // Pictures still arriving would upload, and allocate, during the counted frames.
    SettlePictures();
    // One step per shown frame, so every counted frame is actually drawn.
    manager->SetFixedFrameStep(frameStep);
    const size_t before = allocationCount();
    for (int frame = 0; frame < frames; ++frame)
        window->RunOnce();
    const size_t allocations = allocationCount() - before;
    manager->SetFixedFrameStep(frameStep, framesPerShow);
    return allocations;
}

int ScreenshotTest::FramesRetainedAsDrawnInFull(const std::string& name, int frames)
{
    manager->SetFixedFrameStep(frameStep);
    int partial = 0;
    std::vector<uint8_t> kept;
    std::vector<uint8_t> whole;
    for (int frame = 0; frame < frames; ++frame) {
        if (!window->RunOnce()) {
            ADD_FAILURE() << "the window closed";
            break;
        }
        int width = 0;
        int height = 0;
        if (!manager->ReadRetainedFrame(kept, width, height)) {
            ADD_FAILURE() << "frame " << frame << " was not retained";
            break;
        }
        // A frame counts as partial when the retained path redrew fewer pixels than the whole
        // window.
        if (manager->RedrawnPixels() < static_cast<long long>(width) * height)
            ++partial;
        JX::RAL::clear(JX::RAL::ClearAllBuffers);
        manager->GetStates().Current()->Draw();
        whole.resize(kept.size());
        EXPECT_TRUE(JX::RAL::readPixels(0, 0, width, height, whole.data()));
        const auto first = std::mismatch(kept.begin(), kept.end(), whole.begin());
        // Only the last matching frame is saved, one picture per run.
        if (first.first == kept.end()) {
            if (frame == frames - 1)
                savePng(name, kept, width, height);
            continue;
        }
        // Offsets are still in read-back order, so y counts up from the bottom row.
        const size_t pixel = static_cast<size_t>(first.first - kept.begin()) / 4;
        ADD_FAILURE() << "frame " << frame << " differs first at x " << pixel % static_cast<size_t>(width) << ", y "
                      << pixel / static_cast<size_t>(width) << " from the bottom (see " << name << "_*.png)";
        // Both frames are saved before stopping, since any later frame is already compared against
        // a wrong one.
        savePng(name + "_kept", kept, width, height);
        savePng(name + "_whole", whole, width, height);
        break;
    }
    manager->SetFixedFrameStep(frameStep, framesPerShow);
    return partial;
}

std::vector<uint8_t> ScreenshotTest::Shot(const std::string& name)
{
    window->GetDrawingSize(width_, height_);
    JX::RAL::clear(JX::RAL::ClearAllBuffers);
    // A full draw of the current screen, independent of what the retained frame kept.
    manager->GetStates().Current()->Draw();
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    EXPECT_TRUE(JX::RAL::readPixels(0, 0, width_, height_, rgba.data()));
    // savePng flips the buffer in place, so the returned pixels run top-down, as At expects.
    savePng(name, rgba, width_, height_);
    return rgba;
}

std::vector<uint8_t> ScreenshotTest::ShotInBothLanguages(const std::string& name, float settle_seconds)
{
    std::vector<uint8_t> english = Shot(name);
    JX::Settings& settings = manager->GetSettings();
    settings.set("language", "de");
    RunFor(settle_seconds);
    Shot(name + "_de");
    // Back to English so the checks after it see the screen as before.
    settings.set("language", "en");
    RunFor(settle_seconds);
    return english;
}

Pixel ScreenshotTest::At(const std::vector<uint8_t>& rgba, float x, float y) const
{
    const float scale = static_cast<float>(width_) / 1280.0f;
    const int px = static_cast<int>(x * scale);
    // The 1280 x 720 design space is scaled to the window's width and centred vertically: at 960 x
    // 640 the scale is 0.75, the band is 540 high, so design (640, 150) lands on pixel (480, 162).
    const int py = static_cast<int>((height_ - 720.0f * scale) / 2.0f + y * scale);
    const size_t i = (static_cast<size_t>(py) * width_ + px) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool ScreenshotTest::TableWaits(const PokerRules& rules, unsigned draws)
{
    // All three conditions are needed: a waiting phase with the right number of draws can still
    // have reels settling.
    return rules.phase() == PokerRules::phase_waiting && rules.draws_left() == draws && rules.idle();
}

void ScreenshotTest::FillHistory(int32_t mode, std::span<const int64_t> cash)
{
    AllStatistics& statistics = AllStatistics::instance();
    statistics.clear(mode);
    int32_t time = 1'800'000'000;
    // The clock moves before each sample, so samples lie a minute apart beginning one minute after
    // the start value.
    for (const int64_t sample : cash)
        statistics.sample(mode, sample, time += 60);
}

} // namespace screenshot_test
