// The screen transitions of the game's resource folder played through the real loader and
// drawn by the real driver in a 4:3 window (the tallest visible area, 1280 x 960 units):
// a leave transition must end with the whole window covered, an enter transition must
// start covered and end uncovered, a sub-screen's transitions never cover the screen
// behind them but fade the sub-screen; each sets `finished` within a second. Midway
// frames are kept as screenshots for a person to look at.
#include "GameResources.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "appcore/Input.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

using namespace JX;
using Pixel = Screenshot::Pixel;

namespace {

constexpr int width = 720;
constexpr int height = 540;
constexpr float frameStep = 1.0f / 60.0f;
// Every transition is short: it must report finished by then.
constexpr float longest = 1.0f;
// A leave transition covers the whole window for at least its last three frames: the game
// switches screens when it finishes, and a frame that still shows the old screen's edges flashes.
constexpr float coveredAtTheEnd = 3.0f * frameStep;

enum class Kind {
    Leave, // uncovered at first, the whole window covered at the end
    Enter, // the whole window covered at first, uncovered at the end
    SubEnter, // never covers; fades the sub-screen in
    SubLeave, // never covers; fades the sub-screen out
};

struct Case {
    const char* file;
    Kind kind;
};

// The window's edges, corners and middle, in window pixels.
constexpr int probes[][2] = {{3, 3}, {width / 2, 3}, {width - 4, 3}, {3, height / 2}, {width / 2, height / 2},
    {width - 4, height / 2}, {3, height - 4}, {width / 2, height - 4}, {width - 4, height - 4}};

// The window is cleared to this green before each frame: wherever it shows, nothing covers.
bool isBackdrop(const Pixel& p)
{
    return p[1] > 200 && p[0] < 40 && p[2] < 40;
}

std::string describe(const Pixel& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class TransitionScreenshot : public WindowSuite<width, height>, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowSuite::SetUp());
        resources_.emplace(width, height);
        ASSERT_TRUE(resources_->loaded());
        layout_ = std::make_unique<Layout>(nullptr, nullptr, nullptr);
        ASSERT_TRUE(LayoutFromXML::Load(*layout_, GameResources::path(GetParam().file).c_str(), true));
        // As the game draws a layout that fills the window: the design widened to its shape.
        RAL::fitViewport(RAL::designAspect, layout_->fullWindow);
    }

    void TearDown() override
    {
        layout_.reset();
        resources_.reset();
    }

    void Frame()
    {
        input_.beginFrame();
        layout_->Update(frameStep, &input_);
        RAL::setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        RAL::clear(RAL::ClearAllBuffers);
        ASSERT_TRUE(layout_->Draw());
        ASSERT_TRUE(shot_.take(window()));
    }

    bool Finished() { return std::atoi(layout_->GetVariable("finished").c_str()) != 0; }

    // How many probes show the backdrop in the last frame.
    int Uncovered() const
    {
        int count = 0;
        for (const auto& probe : probes)
            count += isBackdrop(shot_.at(probe[0], probe[1])) ? 1 : 0;
        return count;
    }

    std::string Probes() const
    {
        std::string text;
        for (const auto& probe : probes)
            text += " (" + describe(shot_.at(probe[0], probe[1])) + ")";
        return text;
    }

    std::optional<GameResources> resources_;
    std::unique_ptr<Layout> layout_;
    Input input_;
    Screenshot shot_;
};

constexpr int probeCount = static_cast<int>(std::size(probes));

TEST_P(TransitionScreenshot, CoversAndFinishesAsItsKindMust)
{
    const Case& c = GetParam();
    const std::string name = std::string(c.file).substr(0, std::string(c.file).size() - 4);

    ASSERT_NO_FATAL_FAILURE(Frame());
    const float firstFade = layout_->GetFade();
    switch (c.kind) {
    case Kind::Leave: EXPECT_EQ(Uncovered(), probeCount) << "at first" << Probes(); break;
    case Kind::Enter: EXPECT_EQ(Uncovered(), 0) << "at first" << Probes(); break;
    case Kind::SubEnter: EXPECT_LT(firstFade, 0.2f); break;
    case Kind::SubLeave: EXPECT_GT(firstFade, 0.8f); break;
    }

    float seconds = frameStep;
    bool shot = false;
    // The time of the last frame a leave transition left some of the window uncovered.
    float lastUncovered = 0.0f;
    while (!Finished() && seconds < longest) {
        ASSERT_NO_FATAL_FAILURE(Frame());
        seconds += frameStep;
        if (Uncovered() != 0)
            lastUncovered = seconds;
        if (!shot && seconds >= 0.3f) {
            EXPECT_FALSE(shot_.save(name.c_str()).empty());
            shot = true;
        }
        if (c.kind == Kind::SubEnter || c.kind == Kind::SubLeave) {
            EXPECT_EQ(Uncovered(), probeCount) << "a sub-screen's transition covers nothing" << Probes();
        }
    }
    ASSERT_TRUE(Finished()) << "finished was not set within " << longest << " s";
    if (c.kind == Kind::Leave) {
        EXPECT_LE(lastUncovered, seconds - coveredAtTheEnd)
            << "the window is not covered for the last " << coveredAtTheEnd << " s before finished" << Probes();
    }

    ASSERT_NO_FATAL_FAILURE(Frame());
    switch (c.kind) {
    case Kind::Leave: EXPECT_EQ(Uncovered(), 0) << "at the end" << Probes(); break;
    case Kind::Enter: EXPECT_EQ(Uncovered(), probeCount) << "at the end" << Probes(); break;
    case Kind::SubEnter: EXPECT_NEAR(layout_->GetFade(), 1.0f, 0.01f); break;
    case Kind::SubLeave: EXPECT_NEAR(layout_->GetFade(), 0.0f, 0.01f); break;
    }
}

INSTANTIATE_TEST_SUITE_P(GameTransitions, TransitionScreenshot,
    testing::Values(Case{"layout_exit_fade.xml", Kind::Leave}, Case{"layout_exit_box.xml", Kind::Leave},
        Case{"layout_exit_chip1.xml", Kind::Leave}, Case{"layout_exit_chip2.xml", Kind::Leave},
        Case{"layout_exit_heart.xml", Kind::Leave}, Case{"layout_exit_pik.xml", Kind::Leave},
        Case{"layout_enter_fade.xml", Kind::Enter}, Case{"layout_enter_box.xml", Kind::Enter},
        Case{"layout_enter_chip1.xml", Kind::Enter}, Case{"layout_enter_chip2.xml", Kind::Enter},
        Case{"layout_enter_heart.xml", Kind::Enter}, Case{"layout_enter_pik.xml", Kind::Enter},
        Case{"layout_enter_sub.xml", Kind::SubEnter}, Case{"layout_exit_sub.xml", Kind::SubLeave}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.file;
        return name.substr(7, name.size() - 11); // layout_X.xml -> X
    });

} // namespace
