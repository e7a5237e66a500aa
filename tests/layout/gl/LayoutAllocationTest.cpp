// A layout's frame in steady state, updated with input and drawn on the real driver
// (Mesa's software renderer under Xvfb), allocates nothing: the engine's own lists and
// texts are reused from frame to frame. Counted through the program's operator new, so
// skipped under AddressSanitizer.
#include "AllocationCounter.h"
#include "GameResources.h"

#include "appcore/Input.h"
#include "data/ScreenMetrics.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

using namespace JX;

namespace {

constexpr int width = 960;
constexpr int height = 540;
constexpr float frameStep = 1.0f / 60.0f;

void frame(Layout& layout, Input& input)
{
    input.beginFrame();
    layout.Update(frameStep, &input);
    RAL::clear(RAL::ClearAllBuffers);
    layout.Draw();
}

} // namespace

TEST(LayoutSteadyFrame, AllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "AddressSanitizer keeps its own allocator";
    HiddenWindow window;
    ASSERT_TRUE(window.open(width, height)) << SDL_GetError();
    RAL::setScreenMetrics(ScreenMetrics::forWindow(width, height, 240), static_cast<float>(width));
    RAL::fitViewport(RAL::designAspect, false);
    struct Case {
        const char* name;
        const char* resources;
        std::string file;
    } cases[] = {
        {"the demo: pictures, texts, a button, sections", GameResources::folder,
            GameResources::path("layout_demo.xml")},
        {"two hundred animated pictures", TOLVIK_FIXTURES "/layout/",
            TOLVIK_FIXTURES "/layout/many_items.xml"},
    };
    for (const Case& c : cases) {
        GameResources resources(width, height, c.resources);
        ASSERT_TRUE(resources.loaded()) << c.name;
        Layout layout(nullptr, nullptr, nullptr);
        ASSERT_TRUE(LayoutFromXML::Load(layout, c.file.c_str(), true)) << c.name;
        Input input;
        // Long enough for every picture and glyph to be loaded and every loop to have turned once.
        for (int i = 0; i < 180; ++i)
            frame(layout, input);
        const size_t before = allocationCount();
        for (int i = 0; i < 120; ++i)
            frame(layout, input);
        EXPECT_EQ(allocationCount() - before, 0u) << c.name;
    }
}
