// The display mapping: aspect and size classes, fitting the design aspect into the window,
// and mapping window positions and scissor rectangles through the viewport.
#include "RecordingTest.h"

#include "data/ScreenMetrics.h"

namespace RAL = JX::RAL;

namespace {

using RALDisplayTest = RecordingTest;

// The metrics start from the window size and are then given the wanted virtual height and scale.
// The virtual width is passed separately to setScreenMetrics.
void setScreen(int width, int height, float virtualWidth, float virtualHeight, float scale = 1.0f)
{
    JX::ScreenMetrics metrics = JX::ScreenMetrics::forWindow(width, height, 240);
    metrics.virtualHeight = virtualHeight;
    metrics.scale = scale;
    RAL::setScreenMetrics(metrics, virtualWidth);
}

TEST_F(RALDisplayTest, WindowSizeSelectsAspectAndSizeClasses)
{
    struct Case {
        int width;
        int height;
        int aspectIndex;
        int resolutionClass;
    };
    const Case cases[] = {
        {1280, 800, 6, 3},
        {1920, 1080, 4, 3},
        {1280, 720, 4, 3},
        {1024, 768, 0, 2},
        {480, 320, 2, 0},
        {800, 480, 6, 1},
        {1025, 600, 4, 3},
    };
    for (const Case& c : cases) {
        setScreen(c.width, c.height, static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_EQ(RAL::selectAspectIndex(), c.aspectIndex) << c.width << " x " << c.height;
        EXPECT_EQ(RAL::getResolutionClass(), c.resolutionClass) << c.width << " x " << c.height;
    }
    // Index 4 is 16:9 and index 7 is the portrait 0.625. Indices outside 0 to 7, as tested with -1
    // and 8, give 0.
    EXPECT_FLOAT_EQ(RAL::getAspectRatio(4), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(RAL::getAspectRatio(7), 0.625f);
    EXPECT_EQ(RAL::getAspectRatio(-1), 0.0f);
    EXPECT_EQ(RAL::getAspectRatio(8), 0.0f);
}

TEST_F(RALDisplayTest, FitViewportCentresTheAspectInTheWindow)
{
    struct Case {
        const char* name;
        int width, height;
        float virtualWidth, virtualHeight, scale;
        float aspect;
        bool fullWindow;
        const char* viewport;
        int fittedWidth, fittedHeight;
    };
    // The 16:10 row shows the design aspect as 16:9: 1280 / (16/9) = 720 high, centred at (800 -
    // 720) / 2 = 40. In the wide row the width is truncated to 1777, and (2000 - 1777) / 2 = 111.5
    // truncates to 111. Fitted sizes are the virtual size truncated, not the viewport. An empty
    // fit is clamped to a one-pixel viewport at (101 - 1) / 2 = 50 and (51 - 1) / 2 = 25. With
    // scale 2 only the width doubles, to 1280 wide, centred at (2560 - 1280) / 2 = 640.
    const Case cases[] = {
        {"16:9 window, 16:9 design", 1280, 720, 1280, 720, 1, RAL::designAspect, false,
            "viewport(0,0,1280,720)", 1280, 720},
        {"16:10 window gets bars top and bottom", 1280, 800, 1280, 800, 1, RAL::designAspect, false,
            "viewport(0,40,1280,720)", 1280, 800},
        {"wide window gets bars left and right", 2000, 1000, 1777.7778f, 1000, 1, RAL::designAspect, false,
            "viewport(111,0,1777,1000)", 1777, 1000},
        {"negative aspect takes the fitted size", 1280, 800, 1280, 800, 1, -1.0f, false,
            "viewport(0,0,1280,800)", 1280, 800},
        {"full window", 2000, 1000, 1777.7778f, 1000, 1, RAL::designAspect, true, "viewport(111,0,1777,1000)",
            1777, 1000},
        {"a hair below a whole height truncates", 1280, 720, 1280, 719.99994f, 1, RAL::designAspect, false,
            "viewport(0,0,1279,719)", 1280, 719},
        {"an empty fit is one pixel", 101, 51, 0, 0, 1, -1.0f, false, "viewport(50,25,1,1)", 0, 0},
        {"pixel scale widens the width", 2560, 720, 640, 360, 2, RAL::designAspect, false,
            "viewport(640,180,1280,360)", 640, 360},
    };
    for (const Case& c : cases) {
        setScreen(c.width, c.height, c.virtualWidth, c.virtualHeight, c.scale);
        RAL::fitViewport(c.aspect, c.fullWindow);
        // Exactly one viewport call is expected per fit.
        EXPECT_EQ(recorder().take(), Calls {c.viewport}) << c.name;
        int fittedWidth = 0;
        int fittedHeight = 0;
        RAL::getFittedSize(fittedWidth, fittedHeight);
        EXPECT_EQ(fittedWidth, c.fittedWidth) << c.name;
        EXPECT_EQ(fittedHeight, c.fittedHeight) << c.name;
    }
}

TEST_F(RALDisplayTest, WindowPositionsMapOntoTheViewport)
{
    RAL::setViewport(0, 40, 1280, 720);
    int width = 0;
    int height = 0;
    RAL::getViewportSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // With the viewport 40 pixels up and 720 high, (640, 400) maps to 640 / 1280 = 0.5 and (400 -
    // 40) / 720 = 0.5.
    float x = 640;
    float y = 400;
    RAL::windowToViewport(x, y, false);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);

    x = 320;
    y = 180;
    // With true the 40-pixel offset is not subtracted: 320 / 1280 and 180 / 720 both give 0.25.
    RAL::windowToViewport(x, y, true);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(RALDisplayTest, ScissorRectIsMeasuredFromTheTopLeft)
{
    RAL::setViewport(0, 40, 1280, 720);
    recorder().take();
    RAL::setScissorRect(0.25f, 0.5f, 0.5f, 0.25f);
    RAL::setScissorRect(0.0f, 0.0f, 1.0f, 1.0f);
    // The rectangle is given from the viewport's top left but sent bottom-up. x = 0.25 × 1280 =
    // 320, width = 640, height = 0.25 × 720 = 180, and y = 40 + (1 - 0.5 - 0.25) × 720 = 220. The
    // unit rectangle gives back the viewport itself.
    EXPECT_EQ(recorder().take(), (Calls {"scissor(320,220,640,180)", "scissor(0,40,1280,720)"}));
}

} // namespace
