// A tutorial hint over the demo layout, built from the game's "layout_tutorial_item.xml" and
// drawn by the real driver (Mesa's software renderer under Xvfb) at 16:9 and at 4:3: the
// window sits beside the Deal button without covering it and inside the visible area, the
// arrow points at the button, and a touch once the player has let go fades the hint out.
// Screenshots are kept as tutorial_*.png.
#include "GameResources.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "appcore/Input.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutNumbers.h"
#include "layout/Tutorials.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace JX;
using Pixel = Screenshot::Pixel;

namespace {

constexpr float frameStep = 1.0f / 60.0f;
constexpr const char* hintText = "Press Deal to spin the chip. The number below counts the spins.";

bool isGold(const Pixel& p)
{
    return p[0] > 150 && p[1] > 100 && p[2] < p[1] - 40 && p[0] >= p[1];
}

bool isDeepRed(const Pixel& p)
{
    return p[0] > 90 && p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20;
}

// The window's dark felt: green, darker than the table's felt.
bool isWindowFelt(const Pixel& p)
{
    return p[1] > p[0] + 10 && p[1] > p[2] && p[1] < 90;
}

std::string describe(const Pixel& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class DemoScreen final : public TutorialHost {
public:
    Layout* layout = nullptr;
    TutorialScreen CurrentScreen() const override { return {10, TutorialScreen::none, layout, nullptr}; }
    LayoutSoundManager* TutorialSound() const override { return nullptr; }
    LayoutMusicManager* TutorialMusic() const override { return nullptr; }
};

template <int Width, int Height> class TutorialOverDemo : public WindowSuite<Width, Height> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE((WindowSuite<Width, Height>::SetUp()));
        resources_.emplace(Width, Height);
        ASSERT_TRUE(resources_->loaded());
        layout_ = std::make_unique<Layout>(nullptr, nullptr, nullptr);
        ASSERT_TRUE(LayoutFromXML::Load(*layout_, GameResources::path("layout_demo.xml").c_str(), true));
        // As the game does for a screen that asks for the whole window (more shows at 4:3).
        RAL::fitViewport(RAL::designAspect, layout_->fullWindow);
        screen_.layout = layout_.get();
        tutorials_.SetHost(&screen_);
        for (auto [id, target] : {std::pair{0, "deal"}, std::pair{1, "nothing"}}) {
            Tutorial_Item* item = tutorials_.Register(id, target, 10);
            item->text2 = hintText;
            item->modal = true;
        }
        PlayFor(1.2f);
    }

    void TearDown() override
    {
        tutorials_.Clear();
        layout_.reset();
        resources_.reset();
    }

    // Frames as the game runs them: the hint first, then the screen (which gets no input while
    // the hint holds it), then both drawn, the hint on top.
    void PlayFor(float seconds)
    {
        for (float t = 0.0f; t < seconds - frameStep * 0.5f; t += frameStep) {
            input_.beginFrame();
            tutorials_.Update(frameStep, &input_, nullptr);
            layout_->Update(frameStep, tutorials_.IsModal() ? nullptr : &input_);
            RAL::setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            RAL::clear(RAL::ClearAllBuffers);
            ASSERT_TRUE(layout_->Draw());
            tutorials_.Draw();
        }
    }

    // A press or release on the demo's Deal button, the item the first hint points at.
    void Pointer(bool down)
    {
        PointerEvent event;
        event.kind = down ? PointerEvent::Press : PointerEvent::Release;
        event.id = 1;
        event.x = 0.5f;
        event.y = 560.0f / 720.0f;
        input_.addPointerEvent(event);
    }

    void Shoot(const std::string& name)
    {
        ASSERT_TRUE(shot_.take(this->window()));
        EXPECT_FALSE(shot_.save(name.c_str()).empty());
    }

    // The pixel at a place of the design, through the visible area the layout shows.
    Pixel At(float x, float y) const
    {
        const float* v = layout_->viewport;
        return shot_.at(static_cast<int>((x - v[0]) / (v[2] - v[0]) * Width),
            static_cast<int>((y - v[1]) / (v[3] - v[1]) * Height));
    }

    // The hint shows over the demo: the window beside the button, never over it, inside the view.
    void CheckHintBesideTheButton(const char* name)
    {
        tutorials_.Offer(0, nullptr);
        PlayFor(0.5f);
        ASSERT_TRUE(tutorials_.IsShowing());
        EXPECT_EQ(tutorials_.GetPhase(), Tutorials::Phase_Armed) << "shown, and nothing is pressed";
        Shoot(std::string("tutorial_") + name);

        Layout& window = *tutorials_.Window();
        const float x = LayoutTextToFloat(window.GetVariable("tut_frame_x0"));
        const float y = LayoutTextToFloat(window.GetVariable("tut_frame_y0"));
        const float w = LayoutTextToFloat(window.GetVariable("tut_frame_w")) + 64.0f;
        const float h = LayoutTextToFloat(window.GetVariable("tut_frame_h")) + 64.0f;
        EXPECT_FLOAT_EQ(x, tutorials_.Placement().x);
        float button[4];
        layout_->current->FindItem(nameHash("deal"))->Rect(button);
        EXPECT_TRUE(x + w <= button[0] || x >= button[2] || y + h <= button[1] || y >= button[3])
            << "window " << x << "," << y << " " << w << "x" << h << " covers the button";
        const float* v = layout_->viewport;
        EXPECT_TRUE(x >= v[0] && y >= v[1] && x + w <= v[2] && y + h <= v[3]) << "window outside the view";
        EXPECT_EQ(tutorials_.Placement().side, TutorialPlacement::Side_Above);

        EXPECT_TRUE(isDeepRed(At(640.0f - 90.0f, 560.0f))) << "the button shows: " << describe(At(550.0f, 560.0f));
        EXPECT_TRUE(isWindowFelt(At(x + 12.0f, y + h * 0.5f))) << describe(At(x + 12.0f, y + h * 0.5f));
        const TutorialPlacement& p = tutorials_.Placement();
        EXPECT_TRUE(isGold(At(p.arrowX + p.arrowOffsetX, p.arrowY + p.arrowOffsetY)))
            << "the arrow between window and button: "
            << describe(At(p.arrowX + p.arrowOffsetX, p.arrowY + p.arrowOffsetY));
        int brightest = 0;
        for (float tx = x + 24.0f; tx < x + w - 24.0f; tx += 1.0f) {
            const Pixel pixel = At(tx, y + 28.0f);
            brightest = std::max(brightest, pixel[0] + pixel[1] + pixel[2]);
        }
        EXPECT_GT(brightest, 500) << "ivory letters on the first line";
    }

    std::optional<GameResources> resources_;
    std::unique_ptr<Layout> layout_;
    DemoScreen screen_;
    Tutorials tutorials_;
    Input input_;
    Screenshot shot_;
};

using TutorialOverDemo16To9 = TutorialOverDemo<960, 540>;
using TutorialOverDemo4To3 = TutorialOverDemo<960, 720>;

} // namespace

TEST_F(TutorialOverDemo16To9, TheHintSitsBesideTheButtonItPointsAt)
{
    CheckHintBesideTheButton("16x9");
}

TEST_F(TutorialOverDemo4To3, TheHintSitsBesideTheButtonItPointsAt)
{
    CheckHintBesideTheButton("4x3");
}

TEST_F(TutorialOverDemo16To9, ATouchAfterLettingGoFadesTheHintOutAndReachesTheScreenOnce)
{
    tutorials_.Offer(0, nullptr);
    // Pressed while the hint comes up: it stays until the press has ended and a new one starts.
    Pointer(true);
    PlayFor(0.5f);
    EXPECT_EQ(tutorials_.GetPhase(), Tutorials::Phase_Shown);
    Pointer(false);
    PlayFor(0.1f);
    EXPECT_EQ(tutorials_.GetPhase(), Tutorials::Phase_Armed);
    Pointer(true);
    PlayFor(frameStep);
    EXPECT_EQ(tutorials_.GetPhase(), Tutorials::Phase_FadingOut);
    EXPECT_FALSE(tutorials_.IsModal()) << "the dismissing press goes on to the screen";
    PlayFor(0.2f);
    Shoot("tutorial_fading");
    EXPECT_GT(tutorials_.GetFade(), 0.0f);
    EXPECT_LT(tutorials_.GetFade(), 1.0f);
    PlayFor(0.3f);
    EXPECT_FALSE(tutorials_.IsShowing());
    EXPECT_FALSE(tutorials_.IsModal());
    EXPECT_TRUE(tutorials_.Find(0)->shown);
    Pointer(false);
    PlayFor(0.1f);
    EXPECT_EQ(layout_->GetVariable("deal_click"), "1") << "the screen saw the dismissing press once";
}

TEST_F(TutorialOverDemo16To9, WithoutItsItemTheWindowIsCentredWithoutAnArrow)
{
    tutorials_.Offer(1, nullptr);
    PlayFor(0.5f);
    ASSERT_TRUE(tutorials_.IsShowing());
    Shoot("tutorial_centred");
    EXPECT_FALSE(tutorials_.Placement().arrowVisible);
    EXPECT_EQ(tutorials_.Window()->GetVariable("tut_arrow_visible"), "0");
    const float w = LayoutTextToFloat(tutorials_.Window()->GetVariable("tut_frame_w")) + 64.0f;
    EXPECT_NEAR(tutorials_.Placement().x + w * 0.5f, 640.0f, 0.01f);
}

TEST_F(TutorialOverDemo16To9, QueuedHintsFollowOneAnother)
{
    tutorials_.Offer(1, nullptr);
    tutorials_.Offer(0, nullptr);
    PlayFor(0.5f);
    ASSERT_EQ(tutorials_.ShowingItem(), tutorials_.Find(1));
    tutorials_.Close();
    PlayFor(0.5f);
    ASSERT_TRUE(tutorials_.IsShowing()) << "the next hint starts in the frame the first one ends";
    EXPECT_EQ(tutorials_.ShowingItem(), tutorials_.Find(0));
    EXPECT_EQ(tutorials_.QueuedCount(), 0u);
}

TEST_F(TutorialOverDemo16To9, ANewLanguageRebuildsTheWindowAndKeepsItsFade)
{
    tutorials_.Offer(0, nullptr);
    PlayFor(0.2f);
    const float fade = tutorials_.GetFade();
    tutorials_.Find(0)->text2 = "A shorter text.";
    tutorials_.Rebuild();
    ASSERT_TRUE(tutorials_.IsShowing());
    EXPECT_EQ(tutorials_.Window()->GetVariable("tut_text"), "A shorter text.");
    EXPECT_FLOAT_EQ(tutorials_.GetFade(), fade);
    EXPECT_EQ(tutorials_.GetPhase(), Tutorials::Phase_FadingIn);
}
