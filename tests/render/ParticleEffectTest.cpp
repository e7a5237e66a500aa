// Particle effects: the effect file's fields and defaults, emission timing, delay and
// duration, life and fade, capacity, limits and recycling, removal order, the three blend
// modes and flicker as the driver sees them, and frames that allocate nothing.
#include "render/ParticleEffect_Combi.h"
#include "AllocationCounter.h"
#include "RecordingTest.h"
#include "core/Random.h"
#include "render/ParticleBuffers.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace RAL = JX::RAL;
using JX::ParticleConfiguration;
using JX::ParticleEffect;
using JX::ParticleEffect_Combi;

namespace {

// Holds one reference to a group parsed from an emitter's elements, with a texture
// supplied as a layout could (no texture resource is needed), initialised and reset.
class Effect {
public:
    // The random generator is reseeded with 7 for each effect, so ranged values and emission
    // positions repeat from run to run. The test drops its own texture reference once every
    // emitter has been handed the texture. init comes before restart: the flag and reciprocal
    // tests read what init derived.
    explicit Effect(const std::string& emitterElements, const std::string& groupElements = "")
    {
        JX::seed(7);
        const std::string text
            = "<particles><emitter>" + emitterElements + "</emitter>" + groupElements + "</particles>";
        group_->parse(text.c_str());
        auto* texture = new JX::Texture2D(0);
        for (size_t i = 0; i < group_->emitterCount(); ++i)
            group_->emitter(i).setTexture(texture);
        texture->release();
        group_->init();
        group_->restart();
    }
    // Releases the one reference held; copying is deleted so that release runs exactly once per
    // group.
    ~Effect() { group_->release(); }
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    ParticleEffect_Combi& group() { return *group_; }
    ParticleEffect& emitter() { return group_->emitter(0); }
    // n updates of dt seconds.
    void run(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            group_->update(dt);
    }

private:
    // Freed through release in the destructor, not delete.
    ParticleEffect_Combi* group_ = new ParticleEffect_Combi(0);
};

// Long-lived particles so that only emission changes the count.
const std::string longLife = "<life_time value='100' value2='100'/><max_particles value='1000'/>";

// Parsed but not initialised, so these are the raw defaults. emitterType is still 1 here, although
// init turns a sizeless emitter into a point (2), as a later test shows.
TEST(ParticleFile, DefaultsOfAnEmptyEmitter)
{
    ParticleEffect_Combi* group = new ParticleEffect_Combi(0);
    group->parse("<particles><emitter/></particles>");
    ASSERT_EQ(group->emitterCount(), 1u);
    const ParticleConfiguration& c = group->emitter(0).configuration();
    EXPECT_EQ(c.maximumParticles, 100);
    EXPECT_EQ(c.timeScale, 1.0f);
    EXPECT_EQ(c.emissionRate, 100.0f);
    EXPECT_EQ(c.emissionDelay, 0.0f);
    EXPECT_EQ(c.emissionDuration, 0.0f);
    EXPECT_EQ(c.emitterType, 1);
    EXPECT_EQ(c.emitterDirection[1], 1.0f);
    EXPECT_EQ(c.lifeTime.min, 1.0f);
    EXPECT_EQ(c.fadeInDuration, 0.05f);
    EXPECT_EQ(c.fadeOutDuration, 0.0f);
    EXPECT_EQ(c.startSize.max, 1.0f);
    EXPECT_EQ(c.initialAngle.max, 360.0f);
    EXPECT_EQ(c.startDirection.min[1], 1.0f);
    EXPECT_EQ(c.endDirection.max[1], 1.0f);
    EXPECT_EQ(c.startSpeed.min, 1.0f);
    EXPECT_EQ(c.blendMode, 0);
    EXPECT_EQ(c.startColour.max[3], 255);
    EXPECT_EQ(c.endColour.min[3], 0);
    EXPECT_EQ(c.endColour.min[0], 255);
    EXPECT_EQ(c.flicker, 0);
    group->release();
}

// Each case parses one element into an otherwise default emitter. anim_speed is a percentage (50
// gives 0.5), the rate is cut to a whole number (12.9 gives 12), and a two-value position leaves z
// at 0. A colour without alpha gets 255, a single value such as '4' fills x only, and an unknown
// element is skipped without stopping the parse.
TEST(ParticleFile, EveryElementReachesItsField)
{
    struct Case {
        const char* element;
        std::function<bool(const ParticleConfiguration&)> holds;
    };
    const Case cases[] = {
        {"<max_particles value='42'/>", [](auto& c) { return c.maximumParticles == 42; }},
        {"<anim_speed value='50'/>", [](auto& c) { return c.timeScale == 0.5f; }},
        {"<emitter_particles_per_second value='12.9'/>", [](auto& c) { return c.emissionRate == 12.0f; }},
        {"<emitter_delay value='1.5'/>", [](auto& c) { return c.emissionDelay == 1.5f; }},
        {"<emitter_life_time value='3'/>", [](auto& c) { return c.emissionDuration == 3.0f; }},
        {"<emitter_type value='0'/>", [](auto& c) { return c.emitterType == 0; }},
        {"<emitter_position value='1,2'/>",
            [](auto& c) { return c.emitterPosition[0] == 1 && c.emitterPosition[1] == 2 && c.emitterPosition[2] == 0; }},
        {"<emitter_size value='4,5,6'/>", [](auto& c) { return c.emitterSize[2] == 6.0f; }},
        {"<emitter_direction value='0,0,1'/>", [](auto& c) { return c.emitterDirection[2] == 1.0f; }},
        {"<life_time value='0.5' value2='2'/>", [](auto& c) { return c.lifeTime.min == 0.5f && c.lifeTime.max == 2.0f; }},
        {"<fade_in_duration value='0.25'/>", [](auto& c) { return c.fadeInDuration == 0.25f; }},
        {"<fade_out_duration value='0.75'/>", [](auto& c) { return c.fadeOutDuration == 0.75f; }},
        {"<start_size value='3' value2='4'/>", [](auto& c) { return c.startSize.min == 3 && c.startSize.max == 4; }},
        {"<end_size value='5' value2='6'/>", [](auto& c) { return c.endSize.min == 5 && c.endSize.max == 6; }},
        {"<initial_angle value='10' value2='20'/>", [](auto& c) { return c.initialAngle.max == 20.0f; }},
        {"<start_direction value='1,0,0' value2='0,2,0'/>",
            [](auto& c) { return c.startDirection.min[0] == 1 && c.startDirection.max[1] == 2; }},
        {"<end_direction value='0,0,3' value2='4'/>",
            [](auto& c) { return c.endDirection.min[2] == 3 && c.endDirection.max[0] == 4 && c.endDirection.max[1] == 0; }},
        {"<start_speed value='2' value2='3'/>", [](auto& c) { return c.startSpeed.max == 3.0f; }},
        {"<end_speed value='4' value2='5'/>", [](auto& c) { return c.endSpeed.min == 4.0f; }},
        {"<start_acceleration value='0,-9,0' value2='0,-8,0'/>", [](auto& c) { return c.startAcceleration.min[1] == -9; }},
        {"<end_acceleration value='1,1,1' value2='2,2,2'/>", [](auto& c) { return c.endAcceleration.max[2] == 2; }},
        {"<start_rotation value='-90' value2='90'/>", [](auto& c) { return c.startRotation.min == -90; }},
        {"<end_rotation value='45' value2='45'/>", [](auto& c) { return c.endRotation.max == 45; }},
        {"<start_color value='#102030' value2='#A0B0C0D0'/>",
            [](auto& c) {
                return c.startColour.min[0] == 0x10 && c.startColour.min[3] == 255 && c.startColour.max[3] == 0xD0;
            }},
        {"<end_color value='#FF000080' value2='#00FF00'/>",
            [](auto& c) { return c.endColour.min[3] == 0x80 && c.endColour.max[1] == 255; }},
        {"<blend_mode value='2'/>", [](auto& c) { return c.blendMode == 2; }},
        {"<flicker value='3'/>", [](auto& c) { return c.flicker == 3; }},
        {"<priority value='9'/>", [](auto& c) { return c.priority == 9; }},
        {"<texture value='fx_star.png'/>", [](auto& c) { return c.textureName == "fx_star.png"; }},
        {"<ordered/>", [](auto& c) { return (c.flags & JX::ParticleFlag_Ordered) != 0; }},
        {"<recycle/>", [](auto& c) { return (c.flags & JX::ParticleFlag_Recycle) != 0; }},
        {"<local_space/>", [](auto& c) { return (c.flags & JX::ParticleFlag_LocalSpace) != 0; }},
        {"<unknown value='1'/><max_particles value='7'/>", [](auto& c) { return c.maximumParticles == 7; }},
        {"<max_particles value='99999999'/>",
            [](auto& c) { return c.maximumParticles == 99999999; }},
    };
    // A fresh group per case, so no element carries over into the next one.
    for (const Case& c : cases) {
        ParticleEffect_Combi* group = new ParticleEffect_Combi(0);
        group->parse(("<particles><emitter>" + std::string(c.element) + "</emitter></particles>").c_str());
        ASSERT_EQ(group->emitterCount(), 1u) << c.element;
        EXPECT_TRUE(c.holds(group->emitter(0).configuration())) << c.element;
        group->release();
    }
}

TEST(ParticleFile, GroupElementsActOnTheEmittersBeforeThem)
{
    ParticleEffect_Combi* group = new ParticleEffect_Combi(0);
    // scale_all doubles the first emitter's position and sizes (start_size max 2 becomes 4). The
    // group-level emitter_position reaches only the emitter after it: the first ends at x = 4, not
    // 14, while the second gets 1 + 10 = 11.
    group->parse("<particles><anim_speed value='200'/>"
                 "<emitter><emitter_position value='1,2,3'/><start_size value='1' value2='2'/></emitter>"
                 "<scale_all value='2'/><emitter_position value='10,0,0'/><swap_axis value='0' value2='1'/>"
                 "<emitter><emitter_position value='1,0,0'/></emitter>"
                 "<scale_axis value='2' value2='-1'/></particles>");
    ASSERT_EQ(group->emitterCount(), 2u);
    EXPECT_EQ(group->timeScale(), 2.0f);
    const ParticleConfiguration& first = group->emitter(0).configuration();
    // Scaled by 2 to (2, 4, 6), x and y swapped, then z negated.
    EXPECT_EQ(first.emitterPosition[0], 4.0f);
    EXPECT_EQ(first.emitterPosition[1], 2.0f);
    EXPECT_EQ(first.emitterPosition[2], -6.0f);
    EXPECT_EQ(first.startSize.max, 4.0f);
    // Defined after the scaling and swapping: only the offset and the last axis scaling apply.
    const ParticleConfiguration& second = group->emitter(1).configuration();
    EXPECT_EQ(second.emitterPosition[0], 11.0f);
    EXPECT_EQ(second.emitterPosition[1], 0.0f);
    group->release();
}

// The text loads even though the texture cannot be found; init then fails, and the emitter without
// a texture gets no capacity. The group as a whole counts no particles after a restart and a full
// second of updates.
TEST(ParticleFile, MissingTextureLeavesThatEmitterEmpty)
{
    ParticleEffect_Combi* group = new ParticleEffect_Combi(0);
    EXPECT_TRUE(group->loadText("<particles><emitter><texture value='nowhere.png'/></emitter>"
                                "<emitter/></particles>"));
    EXPECT_FALSE(group->init());
    EXPECT_EQ(group->emitter(0).capacity(), 0u);
    group->restart();
    group->update(1.0f);
    EXPECT_EQ(group->totalCount(), 0u);
    group->release();
}

// Each case names flags that must be set and flags that must be clear after init; any flag not
// named is not checked. The empty case shows the defaults: start alpha 255 and end alpha 0 change
// the colour, and the 0.05 s default fade-in sets the fade flags. Lives of 1 to 1.005 s do not
// count as a range, while 1 to 1.02 s do.
TEST(ParticleFile, InitDerivesFlagsAndFades)
{
    struct Case {
        const char* elements;
        uint32_t set;
        uint32_t clear;
    };
    using namespace JX;
    const Case cases[] = {
        {"<start_color value='#FFFFFFFF' value2='#FFFFFFFF'/><end_color value='#FFFFFFFF' value2='#FFFFFFFF'/>"
         "<fade_in_duration value='0'/>",
            0, ParticleFlag_ColourChanges | ParticleFlag_ChangesOverLife | ParticleFlag_Fades},
        {"", ParticleFlag_ColourChanges | ParticleFlag_ChangesOverLife | ParticleFlag_FadeIn | ParticleFlag_Fades,
            ParticleFlag_StartColourRange | ParticleFlag_FadeOut | ParticleFlag_DirectionChanges
                | ParticleFlag_SizeChanges | ParticleFlag_Accelerates | ParticleFlag_Rotates},
        {"<life_time value='1' value2='1.005'/>", 0, ParticleFlag_LifeRange},
        {"<life_time value='1' value2='1.02'/>", ParticleFlag_LifeRange, 0},
        {"<start_size value='1' value2='2'/>", ParticleFlag_StartSizeRange | ParticleFlag_SizeChanges, 0},
        {"<start_acceleration value='0,1,0' value2='0,1,0'/><end_acceleration value='0,1,0' value2='0,1,0'/>",
            ParticleFlag_Accelerates, ParticleFlag_AccelerationChanges},
        {"<end_acceleration value='0,1,0' value2='0,1,0'/>",
            ParticleFlag_Accelerates | ParticleFlag_AccelerationChanges | ParticleFlag_ChangesOverLife,
            ParticleFlag_EndAccelerationRange},
        {"<start_size value='2' value2='2'/><end_size value='6' value2='6'/>",
            ParticleFlag_SizeChanges, ParticleFlag_StartSizeRange | ParticleFlag_EndSizeRange},
        {"<start_acceleration value='0,0,0' value2='0,0.02,0'/>",
            ParticleFlag_StartAccelerationRange | ParticleFlag_AccelerationChanges | ParticleFlag_Accelerates, 0},
        {"<start_rotation value='10' value2='10'/><end_rotation value='10' value2='10'/>", ParticleFlag_Rotates,
            ParticleFlag_RotationChanges},
        {"<start_rotation value='10' value2='10'/>", ParticleFlag_Rotates | ParticleFlag_RotationChanges, 0},
        {"<fade_out_duration value='0.5'/>", ParticleFlag_FadeOut | ParticleFlag_Fades, 0},
        {"<start_direction value='0,1,0' value2='0,1,0'/><start_speed value='1' value2='3'/>",
            ParticleFlag_StartDirectionRange | ParticleFlag_DirectionChanges, 0},
    };
    for (const Case& c : cases) {
        Effect effect(c.elements);
        // Read after the init done by Effect's constructor.
        const uint32_t flags = effect.emitter().flags();
        EXPECT_EQ(flags & c.set, c.set) << c.elements;
        EXPECT_EQ(flags & c.clear, 0u) << c.elements;
    }
}

// init scales each start direction by its start speed: (0, 1, 0) × 2 and (1, 0, 0) × 3. The
// fade-in reciprocal is 1 / 0.5 = 2, and a fade-out of 0 gives 0 rather than a division by zero.
// Flicker raises the start alpha by 64 per step: 0x80 becomes 0xC0, while 0xD0 + 64 would pass 255
// and stops there.
TEST(ParticleFile, InitAppliesSpeedsFlickerAndPointEmitters)
{
    Effect effect("<start_direction value='0,1,0' value2='1,0,0'/><start_speed value='2' value2='3'/>"
                  "<fade_in_duration value='0.5'/><flicker value='1'/><start_color value='#FFFFFF80' value2='#FFFFFFD0'/>");
    const ParticleConfiguration& c = effect.emitter().configuration();
    EXPECT_EQ(c.startDirection.min[1], 2.0f);
    EXPECT_EQ(c.startDirection.max[0], 3.0f);
    EXPECT_EQ(c.fadeInReciprocal, 2.0f);
    EXPECT_EQ(c.fadeOutReciprocal, 0.0f);
    EXPECT_EQ(c.startColour.min[3], 0xC0) << "one flicker step adds 64 to the alpha";
    EXPECT_EQ(c.startColour.max[3], 255) << "saturating";
    EXPECT_EQ(c.emitterType, 2) << "a sizeless emitter is a point";
}

// ---- Emission ----

TEST(ParticleEmission, TimingDelayDurationAndLife)
{
    struct Case {
        const char* name;
        std::string elements;
        int updates;
        float dt;
        unsigned expected;
    };
    // At the default 100 per second: half time scale over 10 × 0.1 s gives 0.5 s, so 50 particles.
    // With a 2 s delay, four 0.5 s steps only reach the delay, and the fifth emits 50. With a 0.5
    // s duration, each 0.25 s step emits 25, and only the first two steps emit. A rate of 4 with a
    // 1 s life leaves 4 alive, because the older ones have died.
    const Case cases[] = {
        {"one particle after 0.01 s at 100 per second", longLife, 1, 0.01f, 1},
        {"fractions carry over: 100 after 1 s in small steps", longLife, 100, 0.01f, 100},
        {"time scale halves the time", longLife + "<anim_speed value='50'/>", 10, 0.1f, 50},
        {"nothing before the delay has passed", longLife + "<emitter_delay value='2'/>", 4, 0.5f, 0},
        {"emission starts once the effect time is past 0", longLife + "<emitter_delay value='2'/>", 5, 0.5f, 50},
        {"the frame that reaches the duration still emits", longLife + "<emitter_life_time value='0.5'/>", 4,
            0.25f, 50},
        {"a duration of 0.01 or less emits forever", longLife + "<emitter_life_time value='0.01'/>", 4, 0.25f, 100},
        {"a particle lives its life time", "<emitter_particles_per_second value='4'/><life_time value='1' value2='1'/>",
            10, 0.25f, 4},
        {"capacity caps the living particles", "<max_particles value='10'/><life_time value='100' value2='100'/>",
            10, 0.1f, 10},
        {"a zero rate never emits", longLife + "<emitter_particles_per_second value='0'/>", 10, 0.1f, 0},
    };
    // A new effect per case, so emission time and counts start from zero each time.
    for (const Case& c : cases) {
        Effect effect(c.elements);
        effect.run(c.updates, c.dt);
        EXPECT_EQ(effect.group().totalCount(), c.expected) << c.name;
    }
}

// isActive drops in the same update that removes the last particle. setEmitting(true) makes the
// emitter active again at once, with no update needed.
TEST(ParticleEmission, StoppedEffectAgesOutAndTurnsInactive)
{
    Effect effect("<life_time value='0.5' value2='0.5'/>");
    effect.run(5, 0.1f);
    EXPECT_GT(effect.emitter().count(), 0u);
    effect.group().setEmitting(false);
    effect.run(5, 0.1f);
    EXPECT_TRUE(effect.emitter().isActive()) << "the last particles are still alive";
    effect.run(1, 0.1f);
    EXPECT_EQ(effect.emitter().count(), 0u);
    EXPECT_FALSE(effect.emitter().isActive()) << "inactive in the update that removed the last particle";
    effect.group().setEmitting(true);
    EXPECT_TRUE(effect.emitter().isActive());
}

// At 100 per second, a 1 ms step alone would add only 0.1 of a particle, so the one particle comes
// from start filling the accumulator despite the 5 s delay. A second start adds another particle
// and keeps the first. restart empties the emitter and brings the delay back.
TEST(ParticleEmission, StartEmitsAtOnceAndKeepsTheLiving)
{
    Effect effect(longLife + "<emitter_delay value='5'/>");
    effect.group().start();
    effect.run(1, 0.001f);
    EXPECT_EQ(effect.group().totalCount(), 1u) << "start skips the delay with a full accumulator";
    effect.group().start();
    effect.run(1, 0.001f);
    EXPECT_EQ(effect.group().totalCount(), 2u);
    effect.group().restart();
    effect.run(1, 0.001f);
    EXPECT_EQ(effect.group().totalCount(), 0u) << "reset drops every particle and waits for the delay";
}

TEST(ParticleEmission, LimitsCapEmission)
{
    struct Case {
        float fraction;
        unsigned expected;
    };
    // The limit is a fraction of max_particles (here 100), against the 1000 particles a second
    // would otherwise bring. Fractions are clamped to 0..1: -1 gives 0 and 2 gives 100. 0.255
    // gives 25, not 26, and NaN emits nothing.
    const Case cases[] = {{0.5f, 50}, {0.0f, 0}, {-1.0f, 0}, {1.0f, 100}, {2.0f, 100}, {0.255f, 25}, {NAN, 0}};
    for (const Case& c : cases) {
        Effect effect("<max_particles value='100'/><life_time value='100' value2='100'/>"
                      "<emitter_particles_per_second value='1000'/>");
        effect.group().setLimit(c.fraction);
        effect.run(10, 0.1f);
        EXPECT_EQ(effect.group().totalCount(), c.expected) << c.fraction;
    }
}

TEST(ParticleEmission, RecyclingKillsTheExcessInTheNextUpdate)
{
    // At capacity, recycling marks one living particle with no remaining life. The update after
    // that removes it and emits serial 11 in its place. Without recycling, nothing is marked and
    // emission stops at serial 10. Serials start at 1.
    for (const bool recycle : {false, true}) {
        Effect effect(std::string("<max_particles value='10'/><life_time value='100' value2='100'/>"
                                  "<emitter_particles_per_second value='10'/>")
            + (recycle ? "<recycle/>" : ""));
        effect.run(10, 0.1f);
        ASSERT_EQ(effect.emitter().count(), 10u);
        effect.run(1, 0.1f);
        unsigned marked = 0;
        for (unsigned i = 0; i < 10; ++i)
            marked += effect.emitter().particle(i).remainingLife <= 0.0f ? 1 : 0;
        EXPECT_EQ(marked, recycle ? 1u : 0u) << "recycle " << recycle;
        effect.run(1, 0.1f);
        EXPECT_EQ(effect.emitter().count(), 10u);
        uint32_t newest = 0;
        for (unsigned i = 0; i < 10; ++i)
            newest = std::max(newest, effect.emitter().particle(i).serial);
        EXPECT_EQ(newest, recycle ? 11u : 10u) << "recycle " << recycle;
    }
}

TEST(ParticleEmission, OrderedRemovalKeepsTheSurvivorsInOrder)
{
    // Lives from 0.05 to 1.5 s make particles die out of birth order, so removals happen in the
    // middle of the array.
    Effect effect("<ordered/><max_particles value='200'/><life_time value='0.05' value2='1.5'/>");
    effect.run(30, 0.05f);
    ASSERT_GT(effect.emitter().count(), 10u);
    for (unsigned i = 1; i < effect.emitter().count(); ++i)
        EXPECT_LT(effect.emitter().particle(i - 1).serial, effect.emitter().particle(i).serial) << i;
}

TEST(ParticleEmission, ShapesOfTheEmitter)
{
    struct Case {
        const char* name;
        const char* elements;
        std::function<bool(const float p[3])> holds;
    };
    // Directions are zero, so each particle stays where it was born. emitter_size is the full
    // extent of a box, so the box spans half of it on each side of the position, but it is the
    // radius of a shell. A point emits at the origin whatever its size.
    const Case cases[] = {
        {"a sizeless emitter emits from its position", "<emitter_type value='0'/><emitter_position value='5,6,7'/>",
            [](const float p[3]) { return p[0] == 5 && p[1] == 6 && p[2] == 7; }},
        {"a box stays within half its size", "<emitter_type value='0'/><emitter_size value='10,20,0'/>",
            [](const float p[3]) { return std::fabs(p[0]) <= 5 && std::fabs(p[1]) <= 10 && p[2] == 0; }},
        {"a shell lies on its surface", "<emitter_type value='1'/><emitter_size value='10,10,10'/>",
            [](const float p[3]) { return std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 10) < 1e-3f; }},
        {"a point ignores its size", "<emitter_type value='2'/><emitter_size value='10,10,10'/>",
            [](const float p[3]) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }},
    };
    for (const Case& c : cases) {
        // Motionless particles: no direction, so positions stay where they were born.
        Effect effect(longLife + c.elements + "<start_direction value='0,0,0' value2='0,0,0'/>"
            + "<end_direction value='0,0,0' value2='0,0,0'/>");
        // 5 × 0.1 s at the default 100 per second gives exactly 50 particles.
        effect.run(5, 0.1f);
        ASSERT_EQ(effect.emitter().count(), 50u) << c.name;
        for (unsigned i = 0; i < effect.emitter().count(); ++i)
            EXPECT_TRUE(c.holds(effect.emitter().particle(i).position)) << c.name << " particle " << i;
    }
}

TEST(ParticleEmission, GroupPositionPlacesNewParticlesUnlessLocal)
{
    for (const bool local : {false, true}) {
        Effect effect(longLife + "<start_direction value='0,0,0' value2='0,0,0'/><end_direction value='0,0,0' value2='0,0,0'/>"
            + (local ? "<local_space/>" : ""));
        // Set before the first update, so the first particle is born after the move. Only
        // world-space particles take on the group position; with local_space the particle stays at
        // the emitter's default origin.
        effect.group().setPosition(100, 200, 0);
        effect.run(1, 0.01f);
        ASSERT_EQ(effect.emitter().count(), 1u);
        const float* p = effect.emitter().particle(0).position;
        EXPECT_EQ(p[0], local ? 0.0f : 100.0f) << "local " << local;
        EXPECT_EQ(p[1], local ? 0.0f : 200.0f) << "local " << local;
    }
}

TEST(ParticleEmission, MotionSizeColourAndFadeOverLife)
{
    // Life 1 s: after 0.5 s, t = u = 0.5.
    Effect effect("<max_particles value='1'/><life_time value='1' value2='1'/><initial_angle value='30' value2='30'/>"
                  "<start_direction value='10,0,0' value2='10,0,0'/><end_direction value='30,0,0' value2='30,0,0'/>"
                  "<start_size value='2' value2='2'/><end_size value='6' value2='6'/>"
                  "<start_rotation value='10' value2='10'/><end_rotation value='10' value2='10'/>"
                  "<start_color value='#FF000080' value2='#FF000080'/><end_color value='#0000FF00' value2='#0000FF00'/>"
                  "<fade_in_duration value='0'/><fade_out_duration value='0.8'/>"
                  "<emitter_particles_per_second value='1000'/>");
    // With max_particles 1, a 1 ms step at 1000 per second emits exactly one particle. Emission is
    // stopped next, so no replacement appears while it ages.
    effect.run(1, 0.001f);
    ASSERT_EQ(effect.emitter().count(), 1u);
    effect.group().setEmitting(false);
    // Size 2 to 6, direction 10 to 30, red 1 to 0 and blue 0 to 1 are all checked at their halfway
    // values: 4, 20, 0.5 and 0.5.
    effect.run(5, 0.1f);
    const JX::Particle& p = effect.emitter().particle(0);
    EXPECT_NEAR(p.remainingLife, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 4.0f, 1e-3f);
    EXPECT_NEAR(p.direction[0], 20.0f, 1e-2f);
    EXPECT_NEAR(p.angle, 35.01f, 1e-3f) << "10 degrees per second for 0.501 s";
    EXPECT_NEAR(p.colour[0], 0.5f, 1e-3f);
    EXPECT_NEAR(p.colour[2], 0.5f, 1e-3f);
    // Alpha halfway (128 / 255 × 0.5), then faded by 0.5 / 0.8 of the fade-out.
    EXPECT_NEAR(p.colour[3], 128.0f / 255.0f * 0.5f * 0.625f, 1e-3f);
}

// White opaque colours at both ends, so only the fade-in changes alpha: after 0.1 s of a 0.4 s
// fade-in, alpha is 0.1 / 0.4 = 0.25, and after 0.4 s it is fully 1.
TEST(ParticleEmission, FadeInRaisesAlphaWithAge)
{
    Effect effect("<max_particles value='1'/><life_time value='2' value2='2'/><fade_in_duration value='0.4'/>"
                  "<start_color value='#FFFFFFFF' value2='#FFFFFFFF'/><end_color value='#FFFFFFFF' value2='#FFFFFFFF'/>"
                  "<emitter_particles_per_second value='1000'/>");
    effect.run(1, 0.001f);
    effect.run(1, 0.1f);
    EXPECT_NEAR(effect.emitter().particle(0).colour[3], 0.25f, 1e-3f);
    effect.run(3, 0.1f);
    EXPECT_NEAR(effect.emitter().particle(0).colour[3], 1.0f, 1e-3f);
}

TEST(ParticleEmission, AccelerationAddsUp)
{
    Effect effect("<max_particles value='1'/><life_time value='10' value2='10'/><emitter_particles_per_second value='1000'/>"
                  "<start_direction value='0,0,0' value2='0,0,0'/><end_direction value='0,0,0' value2='0,0,0'/>"
                  "<start_acceleration value='0,10,0' value2='0,10,0'/><end_acceleration value='0,10,0' value2='0,10,0'/>");
    effect.run(1, 0.001f);
    effect.group().setEmitting(false);
    const float y0 = effect.emitter().particle(0).position[1];
    effect.run(2, 0.5f);
    // The velocity starts at the acceleration: (10 + 5) × 0.5 + (10 + 10) × 0.5 ... accumulated per step.
    const JX::Particle& p = effect.emitter().particle(0);
    // The velocity begins at the acceleration, 10, and gains 10 per second over the 1.001 s of
    // updates (1 ms plus two 0.5 s steps).
    EXPECT_NEAR(p.velocity[1], 10.0f + 10.0f * (0.001f + 1.0f), 1e-3f);
    EXPECT_GT(p.position[1] - y0, 10.0f);
}

// ---- Drawing ----

class ParticleDrawing : public RecordingTest {
protected:
    // Adds up the index counts of all triangle draws and divides by 6, two triangles per quad.
    // rfind at position 0 tests whether the call starts with the prefix.
    static int drawnQuads(const Calls& calls)
    {
        int quads = 0;
        for (const std::string& call : calls)
            if (call.rfind("drawElements(GL_TRIANGLES,", 0) == 0)
                quads += std::stoi(call.substr(std::string("drawElements(GL_TRIANGLES,").size())) / 6;
        return quads;
    }
    // The call must match a recorded call exactly.
    static bool has(const Calls& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_F(ParticleDrawing, BlendModes)
{
    struct Case {
        int mode;
        std::vector<std::string> expected;
    };
    // Mode 0 adds (source alpha, one), mode 1 blends by source alpha, and mode 2 turns blending
    // off.
    const Case cases[] = {
        {0, {"blendFunc(GL_SRC_ALPHA,1)", "enable(GL_BLEND)"}},
        {1, {"blendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)", "enable(GL_BLEND)"}},
        {2, {"disable(GL_BLEND)"}},
    };
    for (const Case& c : cases) {
        // A fresh context per case, so state set by the previous case's effect cannot hide this
        // case's calls.
        RAL::destroyContext();
        ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
        // The opposite state first, so that the effect's state shows as calls.
        RAL::setBlendFunc(RAL::BlendFactor::Zero, RAL::BlendFactor::Zero);
        if (c.mode == 2)
            RAL::enable(RAL::Capability::Blend);
        else
            RAL::disable(RAL::Capability::Blend);
        flushed();
        Effect effect(longLife + "<blend_mode value='" + std::to_string(c.mode) + "'/>");
        // 0.05 s at 100 per second gives the 5 quads checked below.
        effect.run(1, 0.05f);
        effect.group().draw();
        const Calls calls = recorder().take();
        for (const std::string& call : c.expected)
            EXPECT_TRUE(has(calls, call)) << "mode " << c.mode << ": " << call;
        EXPECT_EQ(drawnQuads(calls), 5) << "mode " << c.mode;
    }
}

TEST_F(ParticleDrawing, FlickerDrawsOddAndEvenSerialsInTurn)
{
    // One 0.05 s step gives five particles with serials 1 to 5; each draw shows one parity,
    // alternating between draws.
    Effect effect(longLife + "<flicker value='1'/>");
    effect.run(1, 0.05f);
    ASSERT_EQ(effect.emitter().count(), 5u);
    // Drops the calls recorded so far, so only those of the next draw are counted.
    recorder().take();
    effect.group().draw();
    EXPECT_EQ(drawnQuads(recorder().take()), 3) << "the odd serials 1, 3, 5 on the first draw";
    effect.group().draw();
    EXPECT_EQ(drawnQuads(recorder().take()), 2) << "the even serials 2, 4 on the second";
}

TEST_F(ParticleDrawing, BatchAlphaScalesOrSkips)
{
    struct Case {
        float alpha;
        int quads;
        int vertexAlpha;
    };
    // The particle's alpha is 0xC8 = 200, and the batch alpha scales it: 0.5 gives 100. An alpha
    // of 0 still draws the quad with alpha 0, while a negative alpha draws nothing, so its vertex
    // is not checked.
    const Case cases[] = {{1.0f, 1, 200}, {0.5f, 1, 100}, {0.0f, 1, 0}, {-0.5f, 0, -1}};
    for (const Case& c : cases) {
        Effect effect("<max_particles value='1'/><life_time value='10' value2='10'/><fade_in_duration value='0'/>"
                      "<start_color value='#FFFFFFC8' value2='#FFFFFFC8'/><end_color value='#FFFFFFC8' value2='#FFFFFFC8'/>"
                      "<emitter_particles_per_second value='1000'/>");
        effect.run(1, 0.01f);
        recorder().take();
        effect.group().setAlpha(c.alpha);
        effect.group().draw();
        EXPECT_EQ(drawnQuads(recorder().take()), c.quads) << c.alpha;
        if (c.vertexAlpha >= 0) {
            EXPECT_EQ(JX::ParticleBuffers::instance()->vertices[0].colour[3], c.vertexAlpha) << c.alpha;
        }
    }
}

TEST_F(ParticleDrawing, QuadCornersTurnWithTheParticle)
{
    Effect effect("<max_particles value='1'/><life_time value='10' value2='10'/><emitter_particles_per_second value='1000'/>"
                  "<start_direction value='0,0,0' value2='0,0,0'/><end_direction value='0,0,0' value2='0,0,0'/>"
                  "<start_size value='2' value2='2'/><end_size value='2' value2='2'/><initial_angle value='0' value2='0'/>");
    // Set before the update, so the particle is born at (10, 20) with no motion afterwards.
    effect.group().setPosition(10, 20, 0);
    effect.run(1, 0.01f);
    effect.group().draw();
    const JX::ParticleVertex* v = JX::ParticleBuffers::instance()->vertices;
    // Angle 0: c = 2, s = 0: corners (-2, 2), (-2, -2), (2, 2), (2, -2) around (10, 20).
    const float expected[4][4] = {{8, 22, 0, 1}, {8, 18, 0, 0}, {12, 22, 1, 1}, {12, 18, 1, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].position[0], expected[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].position[1], expected[k][1]) << k;
        EXPECT_EQ(v[k].texCoord[0], expected[k][2]) << k;
        EXPECT_EQ(v[k].texCoord[1], expected[k][3]) << k;
    }
}

TEST_F(ParticleDrawing, OneDrawHoldsAtMostTheSharedBuffer)
{
    Effect effect("<max_particles value='10000'/><life_time value='100' value2='100'/>"
                  "<emitter_particles_per_second value='10000'/>");
    // One 1 s step at 10,000 per second fills all 10,000 slots at once.
    effect.run(1, 1.0f);
    ASSERT_EQ(effect.emitter().count(), 10000u);
    recorder().take();
    effect.group().draw();
    // Summed over every draw call, one draw of the group reaches only maxQuads quads.
    EXPECT_EQ(drawnQuads(recorder().take()), int(JX::ParticleBuffers::maxQuads));
}

TEST_F(ParticleDrawing, RunningEffectAllocatesNothing)
{
    if (!allocationsAreCounted())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    // The quiet driver replaces the recording one for this test, and the recording driver is put
    // back at its end. Ten warm-up frames and a draw come before the count is taken, so the
    // counted frames start after those. Recycling, flicker, ranges and fading are all on, so their
    // per-frame paths are covered by the zero-allocation check.
    RAL::installDriver(&quietDriver());
    Effect effect("<max_particles value='500'/><life_time value='0.2' value2='0.6'/><recycle/>"
                  "<start_size value='1' value2='3'/><start_color value='#FF0000FF' value2='#00FF00FF'/>"
                  "<start_rotation value='-90' value2='90'/><start_acceleration value='0,1,0' value2='0,2,0'/>"
                  "<fade_out_duration value='0.1'/><flicker value='1'/><emitter_particles_per_second value='3000'/>");
    effect.run(10, 1.0f / 60.0f);
    effect.group().draw();
    const size_t before = allocationCount();
    for (int frame = 0; frame < 120; ++frame) {
        effect.group().update(1.0f / 60.0f);
        effect.group().draw();
    }
    EXPECT_EQ(allocationCount(), before);
    RAL::installDriver(&recordingDriver());
}

} // namespace
