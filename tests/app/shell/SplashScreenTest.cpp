// The splash screen as the game shows it on first start: the real resource folder, the
// window at 960 x 640, the fade-in played out. Checked at known places and kept as a
// screenshot for a person to look at.
#include "ShellTestSupport.h"

#include "app/GameState_Layouts.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"

#include <array>
#include <filesystem>

using namespace JX;
using shell_test::ShellTest;

namespace {

using Pixel = std::array<int, 3>;

class SplashScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        PathBuilder::instance().setDirectory(PathBuilder::Slot_Resources, TOLVIK_BUILD_RES);
    }

    void RegisterScreens() override
    {
        GameState_Layouts::Files files;
        files.main = "layout_quorvane.xml";
        manager->RegisterState(new GameState_Layouts(1, files));
    }

    // The resource list of the build's folder, read again whatever an earlier test read.
    static bool ReadResourceList()
    {
        int width = 0;
        int height = 0;
        RAL::getViewportSize(width, height);
        TString list;
        Resources::instance().clear();
        return readWholeFile("res.xml", PathBuilder::Slot_Resources, list)
            && Resources::instance().define(list, width, height);
    }

    // Draws the running state once more without presenting and reads the frame (rows from the top).
    std::vector<uint8_t> DrawAndRead(int width, int height)
    {
        RAL::clear(RAL::ClearAllBuffers);
        manager->GetStates().Current()->Draw();
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        EXPECT_TRUE(RAL::readPixels(0, 0, width, height, rgba.data()));
        const size_t row = static_cast<size_t>(width) * 4;
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(
                rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
        return rgba;
    }
};

Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Some pixel of the box (in fractions of the frame) passes the test.
template <typename Test>
bool AnyIn(const std::vector<uint8_t>& rgba, int width, int height, float x0, float y0, float x1, float y1,
    Test test)
{
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
        for (int x = int(x0 * width); x < int(x1 * width); ++x)
            if (test(At(rgba, width, x, y)))
                return true;
    return false;
}

TEST_F(SplashScreenTest, TheTableTheNameAndTheCardsFadeIn)
{
    Open();
    ASSERT_TRUE(ReadResourceList());
    int width = 0;
    int height = 0;
    window->GetDrawingSize(width, height);
    ASSERT_EQ(width, 960);

    // The first frame is still dark: everything fades in.
    ASSERT_TRUE(window->RunOnce());
    const std::vector<uint8_t> first = DrawAndRead(width, height);
    const Pixel middle = At(first, width, width / 2, height / 2);
    EXPECT_LT(middle[0] + middle[1] + middle[2], 60);

    // Three seconds of game time.
    for (float played = 0.0f; played < 3.0f; played += frameStep)
        ASSERT_TRUE(window->RunOnce());
    const std::vector<uint8_t> frame = DrawAndRead(width, height);
    const std::string output = TOLVIK_TEST_OUTPUT;
    std::filesystem::create_directories(output);
    EXPECT_TRUE(writePng((output + "/splash.png").c_str(), frame.data(), width, height));

    const auto felt = [](Pixel p) { return p[1] > 70 && p[1] > p[0] + 30 && p[1] > p[2] + 20; };
    const auto rail = [](Pixel p) { return p[0] > 40 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
    const auto gold = [](Pixel p) { return p[0] > 190 && p[1] > 140 && p[2] < 140 && p[0] > p[2] + 80; };
    const auto ivory = [](Pixel p) { return p[0] > 215 && p[1] > 205 && p[2] > 170; };
    EXPECT_TRUE(felt(At(frame, width, width / 4, height / 2)));
    EXPECT_TRUE(rail(At(frame, width, 8, height / 2)));
    // The name in gold above the middle, the cards below it.
    EXPECT_TRUE(AnyIn(frame, width, height, 0.35f, 0.18f, 0.65f, 0.34f, gold));
    EXPECT_TRUE(AnyIn(frame, width, height, 0.35f, 0.55f, 0.65f, 0.85f, ivory));

    // In a 4:3 window the room shows above and below the table, and nothing is black.
    ASSERT_TRUE(window->SelectResolution("1024 x 768"));
    window->RunOnce();
    window->GetDrawingSize(width, height);
    ASSERT_EQ(height, 768);
    const std::vector<uint8_t> square = DrawAndRead(width, height);
    EXPECT_TRUE(writePng((output + "/splash_4x3.png").c_str(), square.data(), width, height));
    const auto room = [](Pixel p) { return p[0] > 4 && p[0] > p[1] && p[0] > p[2]; };
    EXPECT_TRUE(room(At(square, width, width / 2, 4)));
    EXPECT_TRUE(room(At(square, width, width / 2, height - 5)));
    EXPECT_TRUE(felt(At(square, width, width / 4, height / 2)));
}

} // namespace
