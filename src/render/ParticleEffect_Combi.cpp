/*
 * Builds a group of particle emitters from an effect file's XML and drives them together. loadText
 * expands macros and parses the text, and parsing calls elementStart and elementEnd. An "emitter"
 * element creates a ParticleEffect and makes it parsing_, the target of the value elements that
 * follow, until its end tag. Value elements outside any emitter set group-wide values instead.
 * After parsing, init sets up every emitter and the group is left not emitting; update, restart,
 * start, setLimit and draw then act on each emitter in turn.
 */
#include "render/ParticleEffect_Combi.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/MacroPreprocessor.h"
#include "render/ParticleBuffers.h"
#include "render/RAL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace JX {

namespace {

// Hashed at compile time, like the case labels below, so element names are compared only as
// hashes.
constexpr uint32_t emitterElement = nameHash("emitter");

float readNumber(const TString& text)
{
    // Text that is not a number gives 0; trailing characters are ignored.
    return std::strtof(text.c_str(), nullptr);
}

int readInteger(const TString& text)
{
    const long n = std::strtol(text.c_str(), nullptr, 10);
    // Clamped to ±0x40000000 so that out-of-range text cannot overflow an int; text that is not a
    // number gives 0.
    return n < -0x40000000L ? -0x40000000 : (n > 0x40000000L ? 0x40000000 : static_cast<int>(n));
}

// "x,y,z"; missing components are 0.
void readVector(const TString& text, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    // sscanf stops at the first component that does not match, so "1,2" gives {1, 2, 0}.
    std::sscanf(text.c_str(), "%f,%f,%f", &out[0], &out[1], &out[2]);
}

// "#rrggbbaa"; missing components are 255.
void readColour(const TString& text, uint8_t out[4])
{
    unsigned c[4] = {255, 255, 255, 255};
    // %02x reads at most two hex digits per channel, so no value exceeds 255; "#ff8000" gives
    // {255, 128, 0, 255}.
    std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &c[0], &c[1], &c[2], &c[3]);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(c[i]);
}

// Each overload reads the minimum from the value attribute and the maximum from value2.
void readRange(const TString& value, const TString& value2, ParticleRange& range)
{
    range.min = readNumber(value);
    range.max = readNumber(value2);
}

void readRange(const TString& value, const TString& value2, ParticleVectorRange& range)
{
    readVector(value, range.min);
    readVector(value2, range.max);
}

void readRange(const TString& value, const TString& value2, ParticleColourRange& range)
{
    readColour(value, range.min);
    readColour(value2, range.max);
}

void setIdentity(float m[16])
{
    std::memset(m, 0, sizeof(float) * 16);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

} // namespace

ParticleEffect_Combi::ParticleEffect_Combi(uint32_t resourceId)
    : resourceId_(resourceId)
{
    // The transform starts as identity.
    setIdentity(transform_);
}

bool ParticleEffect_Combi::load(const FileData& file)
{
    return loadText(file.contents());
}

bool ParticleEffect_Combi::loadText(const TString& source)
{
    // Copied because expandMacros rewrites the text in place.
    TString text(source);
    expandMacros(text);
    const bool parsed = parse(text.c_str());
    // Cleared in case the text ended inside an unclosed emitter element.
    parsing_ = nullptr;
    // init runs even when parsing failed, so emitters read before the failure are set up; the
    // return still reports the parse.
    init();
    // Effects start stopped; start or setEmitting(true) starts them.
    setEmitting(false);
    return parsed;
}

bool ParticleEffect_Combi::elementStart(const TString& name, StringPairs& attributes)
{
    // Returning true keeps the parse going past elements that acceptStart rejects.
    if (!acceptStart(name, attributes))
        return true;
    const uint32_t hash = nameHash(name.c_str());
    if (hash == emitterElement) {
        // An emitter past maxEmitters leaves parsing_ null, so its child elements are read as
        // group elements: its emitter_position, for one, overwrites the group offset.
        if (parsing_ || emitters_.count() >= maxEmitters)
            return true;
        auto* created = new (std::nothrow) ParticleEffect(*this);
        // append returning 0 is taken as failure; like a failed allocation, it leaves parsing_
        // null.
        if (created && emitters_.append(created) == 0) {
            delete created;
            created = nullptr;
        }
        parsing_ = created;
        return true;
    }
    // Every element other than emitter carries its data in the value and value2 attributes.
    const TString& value = attributes.valueOf("value");
    const TString& value2 = attributes.valueOf("value2");
    if (parsing_)
        readEmitterElement(parsing_->configuration(), hash, value, value2);
    else
        readGroupElement(hash, value, value2);
    return true;
}

bool ParticleEffect_Combi::elementEnd(const TString& name)
{
    if (!acceptEnd(name))
        return true;
    // The group offset is added when an emitter's end tag is read, so only emitters that close
    // after a group emitter_position move: an offset of 1,0,0 turns a position of 2,3,0 into
    // 3,3,0.
    if (nameHash(name.c_str()) == emitterElement && parsing_) {
        float* position = parsing_->configuration().emitterPosition;
        for (int i = 0; i < 3; ++i)
            position[i] += positionOffset_[i];
        parsing_ = nullptr;
    }
    return true;
}

void ParticleEffect_Combi::readGroupElement(uint32_t name, const TString& value, const TString& value2)
{
    switch (name) {
    case nameHash("anim_speed"):
        // In percent: 100 gives 1.0, and 50 halves the dt that update passes on to each emitter.
        timeScale_ = readNumber(value) * 0.01f;
        break;
    case nameHash("emitter_position"):
        readVector(value, positionOffset_);
        break;
    // This and scale_axis and swap_axis change only the emitters created before the element is
    // read.
    case nameHash("scale_all"): {
        const float factor = readNumber(value);
        for (ParticleEffect* e : emitters_)
            e->configuration().scaleAll(factor);
        break;
    }
    case nameHash("scale_axis"): {
        const int axis = readInteger(value);
        const float factor = readNumber(value2);
        for (ParticleEffect* e : emitters_)
            e->configuration().scaleAxis(axis, factor);
        break;
    }
    case nameHash("swap_axis"): {
        const int a = readInteger(value);
        const int b = readInteger(value2);
        for (ParticleEffect* e : emitters_)
            e->configuration().swapAxes(a, b);
        break;
    }
    default:
        break;
    }
}

void ParticleEffect_Combi::readEmitterElement(
    ParticleConfiguration& c, uint32_t name, const TString& value, const TString& value2)
{
    switch (name) {
    case nameHash("max_particles"): c.maximumParticles = readInteger(value); break;
    case nameHash("anim_speed"): c.timeScale = readNumber(value) * 0.01f; break;
    // Read as an integer, so "2.5" gives a rate of 2.
    case nameHash("emitter_particles_per_second"): c.emissionRate = static_cast<float>(readInteger(value)); break;
    case nameHash("emitter_delay"): c.emissionDelay = readNumber(value); break;
    case nameHash("emitter_life_time"): c.emissionDuration = readNumber(value); break;
    case nameHash("emitter_type"): c.emitterType = readInteger(value); break;
    case nameHash("emitter_position"): readVector(value, c.emitterPosition); break;
    case nameHash("emitter_size"): readVector(value, c.emitterSize); break;
    case nameHash("emitter_direction"): readVector(value, c.emitterDirection); break;
    case nameHash("life_time"): readRange(value, value2, c.lifeTime); break;
    case nameHash("fade_in_duration"): c.fadeInDuration = readNumber(value); break;
    case nameHash("fade_out_duration"): c.fadeOutDuration = readNumber(value); break;
    case nameHash("start_size"): readRange(value, value2, c.startSize); break;
    case nameHash("end_size"): readRange(value, value2, c.endSize); break;
    case nameHash("initial_angle"): readRange(value, value2, c.initialAngle); break;
    case nameHash("start_direction"): readRange(value, value2, c.startDirection); break;
    case nameHash("end_direction"): readRange(value, value2, c.endDirection); break;
    case nameHash("start_speed"): readRange(value, value2, c.startSpeed); break;
    case nameHash("end_speed"): readRange(value, value2, c.endSpeed); break;
    case nameHash("start_acceleration"): readRange(value, value2, c.startAcceleration); break;
    case nameHash("end_acceleration"): readRange(value, value2, c.endAcceleration); break;
    case nameHash("start_rotation"): readRange(value, value2, c.startRotation); break;
    case nameHash("end_rotation"): readRange(value, value2, c.endRotation); break;
    case nameHash("start_color"): readRange(value, value2, c.startColour); break;
    case nameHash("end_color"): readRange(value, value2, c.endColour); break;
    case nameHash("blend_mode"): c.blendMode = readInteger(value); break;
    case nameHash("flicker"): c.flicker = readInteger(value); break;
    case nameHash("priority"): c.priority = readInteger(value); break;
    case nameHash("texture"): c.textureName = value; break;
    // These three flags are set by the element's presence alone; its value is not read, and
    // nothing here clears them.
    case nameHash("ordered"): c.flags |= ParticleFlag_Ordered; break;
    case nameHash("recycle"): c.flags |= ParticleFlag_Recycle; break;
    case nameHash("local_space"): c.flags |= ParticleFlag_LocalSpace; break;
    default: break;
    }
}

// Resets position and transform, so values set before init are lost.
bool ParticleEffect_Combi::init()
{
    position_[0] = position_[1] = position_[2] = 0.0f;
    setIdentity(transform_);
    bool all = true;
    total_ = 0;
    for (ParticleEffect* e : emitters_) {
        // e->init() is called first so that every emitter is set up even after one fails.
        all = e->init() && all;
        // Until the first update, total_ holds the summed capacity rather than a live count.
        total_ += e->capacity();
    }
    return all;
}

void ParticleEffect_Combi::update(float dt)
{
    unsigned total = 0;
    for (ParticleEffect* e : emitters_) {
        e->update(dt * timeScale_);
        total += e->count();
    }
    total_ = total;
}

void ParticleEffect_Combi::restart()
{
    for (ParticleEffect* e : emitters_)
        e->reset();
}

void ParticleEffect_Combi::setEmitting(bool on)
{
    for (ParticleEffect* e : emitters_)
        e->setEmitting(on);
}

void ParticleEffect_Combi::start()
{
    for (ParticleEffect* e : emitters_)
        e->start();
}

void ParticleEffect_Combi::setLimit(float fraction)
{
    for (ParticleEffect* e : emitters_) {
        const int maximum = e->configuration().maximumParticles;
        // Written as a negated test so that NaN also gives a limit of 0.
        if (!(fraction > 0.0f))
            e->setLimit(0);
        else if (fraction >= 1.0f)
            e->setLimit(ParticleEffect::noLimit);
        else
            e->setLimit(static_cast<unsigned>(fraction * static_cast<float>(maximum)));
    }
}

void ParticleEffect_Combi::setPosition(float x, float y, float z)
{
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
}

void ParticleEffect_Combi::setTransform(const float m[16])
{
    std::memcpy(transform_, m, sizeof transform_);
}

void ParticleEffect_Combi::draw()
{
    ParticleBuffers* buffers = ParticleBuffers::instance();
    if (!buffers)
        return;
    // One alpha applies to every emitter of the group.
    buffers->batchAlpha = alpha_;
    // Render state is set once for all emitters, with depth writes off, and is not restored here
    // afterwards.
    RAL::disable(RAL::Capability::CullFace);
    RAL::enable(RAL::Capability::Texture2D);
    RAL::disable(RAL::Capability::Lighting);
    RAL::setDepthMask(false);
    RAL::setShadingMode(RAL::ShadingMode::Flat);
    for (ParticleEffect* e : emitters_) {
        // Cleared before each emitter so that each draw starts from empty buffers.
        buffers->clear();
        e->draw();
    }
}

} // namespace JX
