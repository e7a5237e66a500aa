// The game's particle effects and the chip stack model drawn by layout items on the real
// driver: each effect restarted by an item command and shot at several times, the strength
// capping an effect, and the model lit in perspective. The shots stay in the output folder.
#include "GameResources.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "core/Random.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"
#include "render/ParticleEffect_Combi.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace JX;
using Pixel = Screenshot::Pixel;

namespace {

constexpr int width = 640;
constexpr int height = 360;
// One frame at 60 frames a second; PlayFor advances and draws the layout in steps of this size.
constexpr float frameStep = 1.0f / 60.0f;

// A dark background, one item of the effect in the middle of a 1280 × 720 design.
std::string effectLayout(const char* effect, float y)
{
    // The item sits at x 640, half of the 1280 design width, so the effect is centred
    // horizontally, and each case chooses its height y.
    return std::string("<layout><coords value='0,0,1280,720'/><item id='fx'><particles value='") + effect
        + "'/><position value='640," + std::to_string(y) + "'/><alpha value='1'/></item>"
        + "<animation><item value='fx'/></animation></layout>";
}

class LayoutEffectsScreenshot : public WindowSuite<width, height> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowSuite::SetUp());
        resources_.emplace(width, height);
        ASSERT_TRUE(resources_->loaded());
        // A fixed seed makes the particles' random choices repeat on every run, so the lit-pixel
        // counts and the kept shots are comparable between runs.
        seed(3);
    }
    void TearDown() override
    {
        // The layout goes before the resources, so it is released while the resources it was
        // loaded with still exist.
        layout_.reset();
        resources_.reset();
    }

    void Load(const std::string& text)
    {
        layout_ = layout_test::LoadText(text.c_str());
        ASSERT_TRUE(layout_);
        layout_->Activate();
    }

    void PlayFor(float seconds)
    {
        // The half-step margin keeps float rounding in t from adding or dropping a frame: 0.5 s
        // stops once t passes 0.4917, after exactly 30 frames.
        for (float t = 0.0f; t < seconds - frameStep * 0.5f; t += frameStep) {
            layout_->Update(frameStep, nullptr);
            // Each frame is cleared to black before drawing, so a shot holds only the last frame
            // over a background whose RGB sum is 0.
            RAL::setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            RAL::clear(RAL::ClearAllBuffers);
            layout_->Draw();
        }
    }

    // Shoots the frame as <name>.png; answers the number of pixels brighter than the background.
    int Shoot(const std::string& name)
    {
        Screenshot shot;
        EXPECT_TRUE(shot.take(window()));
        EXPECT_FALSE(shot.save(name.c_str()).empty());
        int lit = 0;
        // Only every second pixel in each direction is sampled, 320 × 180 = 57600 samples. A pixel
        // counts when its RGB sum exceeds 60, which the black background never does.
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2) {
                const Pixel p = shot.at(x, y);
                lit += p[0] + p[1] + p[2] > 60 ? 1 : 0;
            }
        return lit;
    }

    ParticleEffect_Combi* Effect()
    {
        Layout_Item* item = layout_->FindItem(nameHash("fx"));
        // Null when there is no item "fx" or its particles are not a ParticleEffect_Combi; the
        // tests assert on this before they dereference it.
        return item ? dynamic_cast<ParticleEffect_Combi*>(item->particles.get()) : nullptr;
    }

    std::unique_ptr<Layout> layout_;

private:
    std::optional<GameResources> resources_;
};

TEST_F(LayoutEffectsScreenshot, EachEffectRestartedByACommand)
{
    struct Case {
        const char* effect;
        float y;
        // Shot times after the restart; the effect shows something at each.
        float times[3];
    };
    const Case cases[] = {
        {"winfx", 400, {0.1f, 0.5f, 1.0f}},
        {"collect_fx", 400, {0.3f, 1.0f, 2.0f}},
        {"falling_fx", 80, {0.5f, 1.5f, 3.0f}},
        {"falling_fx2", 80, {0.5f, 1.5f, 3.0f}},
        {"sparkle_fx", 360, {0.5f, 1.5f, 3.0f}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Load(effectLayout(c.effect, c.y)));
        ASSERT_TRUE(Effect()) << c.effect;
        PlayFor(0.5f);
        // Half a second without a command must leave the screen black: the effect shows nothing
        // until "!reset" starts it.
        EXPECT_EQ(Shoot(std::string("fx_") + c.effect + "_silent"), 0) << c.effect << " loads silent";
        layout_->SendCommand("!reset", "fx");
        float played = 0.0f;
        for (const float t : c.times) {
            // Each call plays only the time since the previous shot, so the shots fall at the
            // listed times: 0.1, 0.5, 1.0 plays 0.1, then 0.4, then 0.5 s.
            PlayFor(t - played);
            played = t;
            // The shot's name carries the time in whole milliseconds, e.g. fx_winfx_500ms.
            const std::string name = std::string("fx_") + c.effect + "_" + std::to_string(int(t * 1000)) + "ms";
            EXPECT_GT(Shoot(name), 8) << name;
        }
    }
}

TEST_F(LayoutEffectsScreenshot, WinEffectEndsAndStrengthCapsIt)
{
    ASSERT_NO_FATAL_FAILURE(Load(effectLayout("winfx", 400)));
    layout_->SendCommand("!reset", "fx");
    PlayFor(0.5f);
    // The particle count half a second into a burst at full strength is the reference for the
    // capped run below.
    const unsigned full = Effect()->totalCount();
    PlayFor(3.0f);
    EXPECT_EQ(Effect()->totalCount(), 0u) << "the burst has a duration and its particles die";
    EXPECT_EQ(Shoot("fx_winfx_over"), 0);

    // The strength applies to the next restart: at 0.25, the same half second must hold fewer than
    // half of the reference particles.
    layout_->SetEffectStrength("fx", 0.25f);
    layout_->SendCommand("!reset", "fx");
    PlayFor(0.5f);
    EXPECT_LT(Effect()->totalCount(), full / 2) << "a quarter of the capacity of each emitter";
    EXPECT_GT(Shoot("fx_winfx_quarter"), 0);
}

TEST_F(LayoutEffectsScreenshot, ChipStackModel)
{
    ASSERT_NO_FATAL_FAILURE(Load("<layout><coords value='0,0,1280,720'/>"
                                 "<item id='stack'><model value='chip_stack_3d'/><position value='0,-1,-6'/><alpha value='1'/></item>"
                                 "<item id='dot'><picture value='fx_glow'/><size value='64,64'/><position value='40,40'/>"
                                 "<alpha value='1'/></item>"
                                 "<animation><item value='stack'/><item value='dot'/></animation></layout>"));
    PlayFor(0.1f);
    Screenshot shot;
    ASSERT_TRUE(shot.take(window()));
    EXPECT_FALSE(shot.save("model_chip_stack").empty());
    // The stack stands in the middle, its red edges lit; the corners stay clear.
    int red = 0;
    // Scans the column 20 pixels right of the centre over rows 180 to 269, counting pixels whose
    // red exceeds 90 and is more than twice both green and blue.
    for (int y = height / 2; y < height * 3 / 4; ++y) {
        const Pixel p = shot.at(width / 2 + 20, y);
        red += p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2] ? 1 : 0;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(shot.at(width - 4, height - 4)[0], 0);
    const Pixel dot = shot.at(36, 36);
    // The 64 × 64 picture at design (40, 40) lands at window pixels 20 to 52, since 640 / 1280
    // halves it, so (36, 36) lies inside the glow.
    EXPECT_GT(dot[0] + dot[1] + dot[2], 300) << "a picture after the model draws in two dimensions again";
}

} // namespace
