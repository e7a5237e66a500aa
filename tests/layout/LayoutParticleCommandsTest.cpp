// Item commands, strength and time steps reach a real particle effect through the engine's
// hooks; other objects held as an item's effect ignore them.
#include "LayoutEngineSupport.h"

#include "core/Random.h"
#include "layout/Layout_Item.h"
#include "render/ParticleEffect_Combi.h"
#include "render/Texture2D.h"

#include <gtest/gtest.h>

using namespace JX;

namespace {

class LayoutParticleCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed keeps the random parts of emission the same on every run.
        seed(5);
        // The emitter allows 100 particles that live 10 seconds and waits 1 second before
        // emitting; emission is switched off so that only commands start it.
        effect_->parse("<particles><emitter><max_particles value='100'/><life_time value='10' value2='10'/>"
                       "<emitter_delay value='1'/></emitter></particles>");
        auto* texture = new Texture2D(0);
        effect_->emitter(0).setTexture(texture);
        texture->release();
        effect_->init();
        effect_->setEmitting(false);
        layout_.CreateItem(nameHash("sparks"))->particles = effect_;
        effect_->release();
    }

    const ParticleEffect& Emitter() const { return effect_->emitter(0); }

    layout_test::EngineHooks hooks_;
    Layout layout_ {nullptr, nullptr, nullptr};
    ParticleEffect_Combi* effect_ = new ParticleEffect_Combi(0);
};

TEST_F(LayoutParticleCommands, CommandsDriveTheEffect)
{
    layout_.SendCommand("!enable", "sparks");
    EXPECT_TRUE(Emitter().isEmitting());
    layout_.SendCommand("!disable", "sparks");
    EXPECT_FALSE(Emitter().isEmitting());
    layout_.SendCommand("!reset", "sparks");
    EXPECT_TRUE(Emitter().isEmitting());
    // Time -1 is the one-second delay counted up from below zero.
    EXPECT_EQ(Emitter().time(), -1.0f) << "reset waits for the delay";
    layout_.SendCommand("!spawn", "sparks");
    EXPECT_GT(Emitter().time(), 0.0f) << "spawn emits at once";
    // An unrecognised command leaves the emitting state as it was.
    layout_.SendCommand("!unknown", "sparks");
    EXPECT_TRUE(Emitter().isEmitting());
}

TEST_F(LayoutParticleCommands, ItemStepsAndStrength)
{
    layout_.SetEffectStrength("sparks", 0.3f);
    // Strength 0.3 scales the parsed maximum of 100 particles to 30.
    EXPECT_EQ(Emitter().limit(), 30u);
    // A name with no item is ignored, so the limit stays 30.
    layout_.SetEffectStrength("nobody", 0.0f);
    EXPECT_EQ(Emitter().limit(), 30u);
    layout_.SendCommand("!spawn", "sparks");
    layout_.FindItem(nameHash("sparks"))->AdvanceEffect(1.0f);
    // One second after spawn the effect holds 30 particles, the strength limit rather than the
    // parsed 100, and none has died within its 10-second life.
    EXPECT_EQ(effect_->totalCount(), 30u);
}

TEST(LayoutParticleCommandsOther, ObjectsThatAreNoEffectIgnoreThem)
{
    layout_test::EngineHooks hooks;
    Layout layout(nullptr, nullptr, nullptr);
    // A plain RefCounting object in particles is no effect; reaching SUCCEED shows the command,
    // strength and step calls pass over it without failing.
    auto* other = new RefCounting;
    layout.CreateItem(nameHash("x"))->particles = other;
    other->release();
    layout.SendCommand("!reset", "x");
    layout.SetEffectStrength("x", 0.5f);
    layout.FindItem(nameHash("x"))->AdvanceEffect(0.1f);
    SUCCEED();
}

} // namespace
