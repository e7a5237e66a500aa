// The demo layout of the game's resource folder (res/layout_demo.xml with the macro
// library res/macros_ui.xml) played through the real loader and drawn by the real
// driver (Mesa's software renderer under Xvfb) at a few moments: checked loosely at
// known places and kept as screenshots for a person to look at.
#include "GameResources.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "appcore/Input.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace JX;
using Pixel = Screenshot::Pixel;

namespace {

// A 16:9 window: the 1280 × 720 design fills it at three quarters of its size.
constexpr int width = 960;
constexpr int height = 540;
constexpr float designToWindow = 960.0f / 1280.0f;
constexpr float frameStep = 1.0f / 60.0f;

// The demo's places, in design units.
constexpr float buttonX = 640.0f;
constexpr float buttonY = 560.0f;
constexpr float chipX = 640.0f;
constexpr float chipY = 320.0f;

bool isDeepRed(const Pixel& p)
{
    return p[0] > 90 && p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20;
}

bool isGold(const Pixel& p)
{
    return p[0] > 150 && p[1] > 100 && p[2] < p[1] - 40 && p[0] >= p[1];
}

bool isFelt(const Pixel& p)
{
    return p[1] > p[0] + 20 && p[1] > p[2] + 5;
}

int brightness(const Pixel& p)
{
    return p[0] + p[1] + p[2];
}

std::string describe(const Pixel& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class LayoutDemoScreenshot : public WindowSuite<width, height> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowSuite::SetUp());
        resources_.emplace(width, height);
        ASSERT_TRUE(resources_->loaded());
        layout_ = std::make_unique<Layout>(nullptr, nullptr, nullptr);
        ASSERT_TRUE(LayoutFromXML::Load(*layout_, GameResources::path("layout_demo.xml").c_str(), true));
    }

    void TearDown() override
    {
        layout_.reset();
        resources_.reset();
    }

    // Updates and draws frames until the last one has run with the layout's clock at the given time.
    void PlayUntil(float seconds)
    {
        while (layout_->time <= seconds + frameStep * 0.5f) {
            input_.beginFrame();
            layout_->Update(frameStep, &input_);
            RAL::setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            RAL::clear(RAL::ClearAllBuffers);
            ASSERT_TRUE(layout_->Draw());
        }
    }

    // The left button at a place of the design, pressed or released in the next frame.
    void Pointer(bool down, float x, float y)
    {
        PointerEvent event;
        event.kind = down ? PointerEvent::Press : PointerEvent::Release;
        event.id = 1;
        event.x = x / 1280.0f;
        event.y = y / 720.0f;
        input_.addPointerEvent(event);
    }

    // Reads the last frame and keeps it as demo_<suffix>.png.
    void Shoot(const char* suffix)
    {
        ASSERT_TRUE(shot_.take(window()));
        EXPECT_FALSE(shot_.save((std::string("demo_") + suffix).c_str()).empty());
    }

    // The pixel at a place of the design.
    Pixel At(float x, float y) const
    {
        return shot_.at(static_cast<int>(std::lround(x * designToWindow)),
            static_cast<int>(std::lround(y * designToWindow)));
    }

    std::string Variable(const char* name) { return layout_->GetVariable(name).c_str(); }
    void SetVariable(const char* name, const char* value) { layout_->GetVariable(name) = value; }

private:
    std::optional<GameResources> resources_;
    std::unique_ptr<Layout> layout_;
    Input input_;
    Screenshot shot_;
};

} // namespace

TEST_F(LayoutDemoScreenshot, PartsAppearInTurn)
{
    struct Case {
        const char* name;
        float seconds;
        bool titleShown;
        bool buttonShown;
        bool chipShown;
    } cases[] = {
        {"start", 0.25f, false, false, false},
        {"panel_in", 0.6f, true, true, false},
        {"all_in", 1.2f, true, true, true},
    };
    for (const Case& c : cases) {
        PlayUntil(c.seconds);
        Shoot(c.name);
        // The title's letters are gold where the stem of the "L" stands.
        bool titleGold = false;
        for (float x = 380.0f; x < 440.0f; x += 2.0f)
            titleGold = titleGold || isGold(At(x, 100.0f));
        EXPECT_EQ(titleGold, c.titleShown) << c.name;
        EXPECT_EQ(isDeepRed(At(buttonX - 90.0f, buttonY)), c.buttonShown)
            << c.name << ": button face " << describe(At(buttonX - 90.0f, buttonY));
        EXPECT_EQ(isGold(At(chipX, chipY)), c.chipShown)
            << c.name << ": the chip's gold diamond " << describe(At(chipX, chipY));
    }
    EXPECT_TRUE(isFelt(At(chipX - 300.0f, chipY)))
        << "inside the panel: " << describe(At(chipX - 300.0f, chipY));
    EXPECT_TRUE(isGold(At(buttonX - 119.0f, buttonY))) << "the button's gold rim";
    int label = 0;
    for (float x = buttonX - 40.0f; x < buttonX + 40.0f; x += 1.0f)
        label = std::max(label, brightness(At(x, buttonY - 5.0f)));
    EXPECT_GT(label, 650) << "the label's light letters on the face";
}

TEST_F(LayoutDemoScreenshot, ButtonPressesAndSpinsTheChip)
{
    PlayUntil(1.2f);
    Shoot("resting");
    const int restingFace = brightness(At(buttonX - 90.0f, buttonY - 20.0f));
    Pointer(true, buttonX, buttonY);
    PlayUntil(1.3f);
    Shoot("pressed");
    EXPECT_EQ(Variable("deal_down"), "1");
    EXPECT_LT(brightness(At(buttonX - 90.0f, buttonY - 20.0f)), restingFace - 30)
        << "the held face is darker";
    EXPECT_TRUE(isDeepRed(At(buttonX - 90.0f, buttonY)));

    Pointer(false, buttonX, buttonY);
    PlayUntil(1.3f + frameStep);
    EXPECT_EQ(Variable("deal_click"), "1");
    EXPECT_EQ(Variable("deal_down"), "0");
    EXPECT_EQ(Variable("spins"), "1");
    // 0.35 s into the spin the chip is at its largest (1.25 times) and a whole turn round.
    PlayUntil(1.3f + frameStep + 0.35f);
    Shoot("spinning");
    EXPECT_TRUE(isDeepRed(At(chipX + 64.0f, chipY)))
        << "the grown chip reaches past its resting edge: " << describe(At(chipX + 64.0f, chipY));
    PlayUntil(2.5f);
    Shoot("after_spin");
    EXPECT_EQ(Variable("spin"), "0") << "the spin clears its flag at its end";
    EXPECT_TRUE(isFelt(At(chipX + 64.0f, chipY))) << describe(At(chipX + 64.0f, chipY));
    EXPECT_TRUE(isGold(At(chipX, chipY + 8.0f)));
}

TEST_F(LayoutDemoScreenshot, StateZeroHidesTheButton)
{
    PlayUntil(1.0f);
    SetVariable("deal_state", "0");
    PlayUntil(1.5f);
    Shoot("button_hidden");
    EXPECT_FALSE(isDeepRed(At(buttonX - 90.0f, buttonY))) << describe(At(buttonX - 90.0f, buttonY));
    EXPECT_TRUE(isFelt(At(buttonX - 90.0f, buttonY)));
    Pointer(true, buttonX, buttonY);
    PlayUntil(1.6f);
    Pointer(false, buttonX, buttonY);
    PlayUntil(1.7f);
    EXPECT_EQ(Variable("spins"), "0") << "a hidden button takes no click";
}
