// Shared fixture of the screenshot tests: the real window on the build's resource folder with
// the live game reset, frames kept as PNG in the test output folder and read back at points of
// the design area. GoogleTest creates one per test; everything runs on the test's (UI) thread.
#pragma once

#include "ShellTestSupport.h"

#include "game/rules/GameModes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace JX {
class Layout;
}

namespace Tolvik {
class PokerRules;
}

namespace screenshot_test {

using Pixel = std::array<int, 3>;

// A window shape the screens are shot at: its name in file and test names, and its size.
struct Shape {
    const char* name;
    const char* size;
};
inline constexpr Shape shapes[] = {{"16x9", "1280 x 720"}, {"4x3", "1024 x 768"}};

class ScreenshotTest : public shell_test::ShellTest, public testing::WithParamInterface<Shape> {
protected:
    // mode: the game mode the live game is set to before each test.
    explicit ScreenshotTest(int32_t mode = Tolvik::open_mode, float wait_seconds = 20.0f);

    // Points the resources at the build's folder and starts from a finished game in every mode.
    void SetUp() override;
    // Every test's screens drew nothing that wanted a mipmap level its texture had left out.
    void TearDown() override;

    // Opens the window at a size and reads the resource list and texts for it.
    void OpenWindowAt(const char* size);
    // The resource list of the build's folder, read again whatever an earlier test read.
    static bool ReadResourceList();

    int CurrentId() const;
    static JX::Layout& MainOf(JX::GameState& state);

    // Frames until done holds, for at most seconds of the manager's clock (by default the
    // fixture's waiting time).
    bool RunUntil(const std::function<bool()>& done, float seconds);
    bool RunUntil(const std::function<bool()>& done) { return RunUntil(done, wait_seconds_); }
    // Frames until the screens have moved on by that much game time (a slow frame moves them
    // on by at most 0.05 s).
    void RunFor(float seconds);
    // Uploads every picture and font atlas still on its way, as the frames' slices would as soon
    // as the loader has it, but with no frame between: the game's time stays where it is. Waits
    // for the loader's thread however long it takes; a minute only ends a run that never ends.
    void SettlePictures();
    // The allocations made by that many frames of the running screens, each of them shown, once
    // the pictures on their way have settled (the loader's thread allocates as it decodes).
    size_t AllocationsInFrames(int frames = 60);

    // Plays that many frames, each shown through the retained frame, and compares each with a
    // full redraw of it, byte for byte; on the first difference keeps both as name_kept.png and
    // name_whole.png and fails, else keeps the last frame shown as name.png. Answers how many
    // frames redrew only a part of the window.
    int FramesRetainedAsDrawnInFull(const std::string& name, int frames);
    // Draws the running state again without presenting, keeps it as a screenshot and answers
    // the frame (rows from the top).
    std::vector<uint8_t> Shot(const std::string& name);
    // The same in English (answered) and, after the running game has switched its texts and
    // settled for that long, in German as name + "_de"; the game is back in English after it.
    std::vector<uint8_t> ShotInBothLanguages(const std::string& name, float settle_seconds = 1.2f);
    // The pixel at a point of the 1280 x 720 design area (the middle band of any window shape)
    // of the last screenshot's frame.
    Pixel At(const std::vector<uint8_t>& rgba, float x, float y) const;

    // A cash history of the mode, one sample a minute.
    static void FillHistory(int32_t mode, std::span<const int64_t> cash);
    // The table waits for the player with that many draws left and nothing moving.
    static bool TableWaits(const Tolvik::PokerRules& rules, unsigned draws);

    // The colours most checks look for.
    static bool Ivory(Pixel p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }
    static bool Light(Pixel p) { return p[0] > 120 && p[1] > 120 && p[2] > 120; }
    static bool Felt(Pixel p) { return p[1] > 60 && p[1] > p[0] + 25 && p[1] > p[2] + 15; }
    static bool DeepRed(Pixel p) { return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50; }

private:
    // Between shots only every so many frames fill their pixels.
    static constexpr int framesPerShow = 4;

    int32_t mode_;
    float wait_seconds_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace screenshot_test
