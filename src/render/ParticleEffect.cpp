/*
 * Runs one emitter from allocation to drawing. init finishes the configuration, allocates the
 * slots, fills each with the minimum values and finds the texture; update then ages and removes
 * dead particles, births new ones from an accumulator of fractional births and moves every live
 * one; draw writes one textured quad per shown particle into the shared ParticleBuffers and
 * flushes them. The flags derived in ParticleConfiguration::finish decide which values a particle
 * randomises at birth and which it interpolates over its life, with t running from 1 at birth to 0
 * at death. Live particles are packed in slots 0 to count_ - 1.
 */
#include "render/ParticleEffect.h"

#include "core/NameHash.h"
#include "core/Random.h"
#include "data/Resources.h"
#include "render/ParticleBuffers.h"
#include "render/ParticleEffect_Combi.h"
#include "render/RAL.h"
#include "render/Texture2D.h"

#include <cmath>
#include <cstring>
#include <new>

namespace JX {

namespace {

constexpr float degreesToRadians = 0.017453292f;
constexpr float durationEpsilon = 0.01f;

float between(float a, float b)
{
    // Interpolates from a towards b by a random_float factor; with equal ends it returns a.
    return a + random_float() * (b - a);
}

float between(const ParticleRange& range)
{
    return between(range.min, range.max);
}

void between(const ParticleVectorRange& range, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = between(range.min[i], range.max[i]);
}

void between(const ParticleColourRange& range, float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = between(range.min[i], range.max[i]) / 255.0f;
}

void copyBytes(const uint8_t in[4], float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = in[i] / 255.0f;
}

void copy3(const float in[3], float out[3])
{
    std::memcpy(out, in, sizeof(float) * 3);
}

// out := a × t + b × u, per component.
void blend(const float* a, const float* b, float t, float u, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = a[i] * t + b[i] * u;
}

// Through the upper-left 3 × 3 part of a column-major matrix.
void rotateBy(const float m[16], float v[3])
{
    const float x = v[0];
    const float y = v[1];
    const float z = v[2];
    for (int i = 0; i < 3; ++i)
        v[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z;
}

// Never undefined for NaN or huge values.
uint8_t toByte(float v)
{
    const float scaled = v * 255.0f;
    // The negated test also sends NaN to 0; 0.5 gives 127.5 and truncates to 127, while 1.2 gives
    // 255.
    if (!(scaled > 0.0f))
        return 0;
    return scaled < 255.0f ? static_cast<uint8_t>(scaled) : 255;
}

// The whole particles of an accumulator, bounded so that the conversion is defined.
unsigned wholeParticles(float accumulator)
{
    // NaN and values below one give no particle; 2.7 gives 2, leaving 0.7 for emit to carry over.
    if (!(accumulator >= 1.0f))
        return 0;
    constexpr float bound = 1.0e9f;
    return accumulator < bound ? static_cast<unsigned>(accumulator) : static_cast<unsigned>(bound);
}

} // namespace

ParticleEffect::ParticleEffect(ParticleEffect_Combi& group)
    : group_(group)
{
}

ParticleEffect::~ParticleEffect()
{
    freeParticles();
}

void ParticleEffect::freeParticles()
{
    delete[] particles_;
    particles_ = nullptr;
    count_ = 0;
}

bool ParticleEffect::init()
{
    // Discards any earlier slots, so init can be run again.
    freeParticles();
    // Runs first so that the slot defaults below see the speed-scaled directions and the derived
    // flags.
    config_.finish();
    // Clamped to 0..maximumCapacity, so at most 16385 slots are allocated.
    if (config_.maximumParticles < 0)
        config_.maximumParticles = 0;
    if (config_.maximumParticles > ParticleConfiguration::maximumCapacity)
        config_.maximumParticles = ParticleConfiguration::maximumCapacity;
    const unsigned slots = static_cast<unsigned>(config_.maximumParticles) + 1;
    particles_ = new (std::nothrow) Particle[slots];
    if (!particles_)
        return false;
    for (unsigned i = 0; i < slots; ++i)
        setDefaults(particles_[i]);

    // A texture given through setTexture takes precedence over textureName.
    if (ownerTexture_)
        texture_ = ownerTexture_;
    else
        texture_ = Resources::instance().acquire<Texture2D>(nameHashUntil(config_.textureName.c_str(), 0, '.'));
    // Without a texture the slots are freed; finish has cleared Active, so update and draw do
    // nothing until a later init succeeds.
    if (!texture_) {
        freeParticles();
        return false;
    }
    reset();
    return true;
}

void ParticleEffect::setDefaults(Particle& slot) const
{
    // Zeroes the whole slot, serial included, then fills in the min end of each range; emitOne
    // overwrites only the values whose range flag is set.
    std::memset(&slot, 0, sizeof slot);
    copyBytes(config_.startColour.min, slot.startColour);
    copyBytes(config_.endColour.min, slot.endColour);
    std::memcpy(slot.colour, slot.startColour, sizeof slot.colour);
    copy3(config_.startDirection.min, slot.startDirection);
    copy3(config_.endDirection.min, slot.endDirection);
    copy3(config_.startAcceleration.min, slot.startAcceleration);
    copy3(config_.endAcceleration.min, slot.endAcceleration);
    slot.startSize = config_.startSize.min;
    slot.endSize = config_.endSize.min;
    slot.startRotation = config_.startRotation.min;
    slot.endRotation = config_.endRotation.min;
    slot.angle = config_.initialAngle.min;
    slot.life = config_.lifeTime.min;
}

void ParticleEffect::reset()
{
    count_ = 0;
    serial_ = 0;
    drawCounter_ = 0;
    accumulator_ = 0.0f;
    // Negative time counts down the emission delay: a delay of 0.5 with steps of 0.2 goes -0.3,
    // -0.1, then 0.1, when emission begins.
    time_ = -config_.emissionDelay;
    config_.flags |= ParticleFlag_Emitting | ParticleFlag_Active;
}

void ParticleEffect::start()
{
    // An accumulator of 1 makes the next emit birth at least one particle; time_ starts one
    // interval in, 0.01 at rate 100. count_ is untouched, so live particles are kept.
    accumulator_ = 1.0f;
    serial_ = 0;
    drawCounter_ = 0;
    time_ = config_.emissionRate != 0.0f ? 1.0f / config_.emissionRate : 0.0f;
    config_.flags |= ParticleFlag_Emitting | ParticleFlag_Active;
}

void ParticleEffect::setEmitting(bool on)
{
    if (on)
        config_.flags |= ParticleFlag_Emitting | ParticleFlag_Active;
    else
        config_.flags &= ~ParticleFlag_Emitting;
}

void ParticleEffect::update(float dt)
{
    if (!isActive() || !particles_)
        return;
    // A non-finite scaled step counts as no time passing.
    float e = config_.timeScale * dt;
    if (!std::isfinite(e))
        e = 0.0f;
    if (time_ < 0.0f) {
        time_ += e;
        // Once the delay ends, the whole step, not just the part past zero, drives emission and
        // motion.
        if (time_ <= 0.0f)
            return;
    } else {
        time_ += e;
    }
    const auto maximum = static_cast<unsigned>(config_.maximumParticles);
    // Keeps count_ within maximumParticles before any slot is read.
    if (count_ > maximum)
        count_ = maximum;
    // Ageing comes before emission, so a new particle keeps its full life and is then moved once
    // by e below.
    removeDead(e);
    if (isEmitting())
        emit(e);
    else if (count_ == 0)
        config_.flags &= ~ParticleFlag_Active;
    for (unsigned i = count_; i-- > 0;)
        updateParticle(particles_[i], e);
}

void ParticleEffect::removeDead(float e)
{
    const bool ordered = (config_.flags & ParticleFlag_Ordered) != 0;
    // Walking down means a particle moved into slot i from the end has already been aged and
    // checked.
    for (unsigned i = count_; i-- > 0;) {
        Particle& p = particles_[i];
        p.remainingLife -= e;
        if (p.remainingLife > 0.0f)
            continue;
        // Ordered shifts the tail down to keep survivors in sequence; otherwise the last particle
        // fills the hole.
        if (ordered)
            std::memmove(&particles_[i], &particles_[i + 1], sizeof(Particle) * (count_ - i - 1));
        else
            p = particles_[count_ - 1];
        --count_;
    }
}

void ParticleEffect::emit(float e)
{
    // Duration is measured by time_, which starts after the delay; 0.01 or less never stops
    // emission. Births accumulated in this call still happen.
    if (config_.emissionDuration > durationEpsilon && config_.emissionDuration <= time_)
        config_.flags &= ~ParticleFlag_Emitting;
    // Fractional births carry over: rate 100 and e 0.016 add 1.6, one particle is born and 0.6 is
    // kept.
    accumulator_ += e * config_.emissionRate;
    if (!std::isfinite(accumulator_))
        accumulator_ = 0.0f;
    unsigned n = wholeParticles(accumulator_);
    if (n == 0)
        return;
    accumulator_ -= static_cast<float>(n);
    const auto maximum = static_cast<unsigned>(config_.maximumParticles);
    const unsigned limit = limit_ < maximum ? limit_ : maximum;
    // n and count are both bounded far below the unsigned range, so the sum cannot wrap.
    if (n + count_ > limit) {
        // Example: count 98, n 5 and limit 100 give over 3; with Recycle three random picks are
        // killed, and either way n drops to 2 so the count reaches exactly 100.
        const unsigned over = n + count_ - limit;
        if (config_.flags & ParticleFlag_Recycle)
            killForRecycling(over);
        n = n > over ? n - over : 0;
    }
    for (unsigned k = 0; k < n; ++k) {
        // count_ stays below the limit, which is at most maximumParticles, so the slot lies inside
        // the array.
        Particle& p = particles_[count_++];
        p.serial = ++serial_;
        emitOne(p);
    }
}

void ParticleEffect::killForRecycling(unsigned over)
{
    // More picks than particles kill nothing more that matters, and would only cost time.
    if (over > count_)
        over = count_;
    for (unsigned k = 0; k < over; ++k)
        particles_[random_u32() % count_].remainingLife = 0.0f;
}

void ParticleEffect::emitOne(Particle& p)
{
    // setDefaults zeroes the slot, so the serial set by emit is saved and restored.
    const uint32_t serial = p.serial;
    setDefaults(p);
    p.serial = serial;
    const ParticleConfiguration& c = config_;
    switch (static_cast<EmitterType>(c.emitterType)) {
    case EmitterType::Box:
    case EmitterType::Shell: {
        // Box scales these per-axis offsets by emitterSize; Shell first normalises them to unit
        // length, putting the point on the ellipsoid surface spanned by emitterSize, and a
        // zero-length vector gives the emitter position.
        float v[3] = {0.5f - random_float(), 0.5f - random_float(), 0.5f - random_float()};
        if (static_cast<EmitterType>(c.emitterType) == EmitterType::Shell) {
            const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (float& x : v)
                x = length > 0.0f ? x / length : 0.0f;
        }
        for (int i = 0; i < 3; ++i)
            p.position[i] = v[i] * c.emitterSize[i] + c.emitterPosition[i];
        break;
    }
    // Point and any other type value birth at the emitter position.
    default:
        copy3(c.emitterPosition, p.position);
        break;
    }
    const uint32_t f = c.flags;
    // Only ranged values are randomised; the rest keep the min values from setDefaults.
    if (f & ParticleFlag_StartColourRange)
        between(c.startColour, p.startColour);
    if (f & ParticleFlag_EndColourRange)
        between(c.endColour, p.endColour);
    if (f & ParticleFlag_StartAccelerationRange)
        between(c.startAcceleration, p.startAcceleration);
    if (f & ParticleFlag_EndAccelerationRange)
        between(c.endAcceleration, p.endAcceleration);
    if (f & ParticleFlag_StartDirectionRange)
        between(c.startDirection, p.startDirection);
    if (f & ParticleFlag_EndDirectionRange)
        between(c.endDirection, p.endDirection);
    if (f & ParticleFlag_StartSizeRange)
        p.startSize = between(c.startSize);
    if (f & ParticleFlag_EndSizeRange)
        p.endSize = between(c.endSize);
    if (f & ParticleFlag_StartRotationRange)
        p.startRotation = between(c.startRotation);
    if (f & ParticleFlag_EndRotationRange)
        p.endRotation = between(c.endRotation);
    if (f & ParticleFlag_LifeRange)
        p.life = between(c.lifeTime);
    if (f & ParticleFlag_AngleRange)
        p.angle = between(c.initialAngle);
    // A life of zero or below gets a zero reciprocal, so t is 0 and the particle shows end values
    // until removeDead drops it on the next update.
    p.lifeReciprocal = p.life > 0.0f ? 1.0f / p.life : 0.0f;
    p.remainingLife = p.life;

    // World-space particles take the group's transform once at birth and then move freely;
    // local-space ones stay in emitter coordinates and are transformed in appendQuad at every
    // draw.
    if (!(f & ParticleFlag_LocalSpace)) {
        const float* m = group_.transform();
        rotateBy(m, p.position);
        for (int i = 0; i < 3; ++i)
            p.position[i] += group_.position()[i];
        rotateBy(m, p.startDirection);
        rotateBy(m, p.endDirection);
        rotateBy(m, p.startAcceleration);
        rotateBy(m, p.endAcceleration);
    }
    // Velocity starts at the start acceleration and direction at the start direction;
    // updateParticle moves the position by their sum.
    copy3(p.startAcceleration, p.velocity);
    copy3(p.startDirection, p.direction);
    p.size = p.startSize;
}

void ParticleEffect::updateParticle(Particle& p, float e) const
{
    const uint32_t f = config_.flags;
    // t weights the start values: life 2 with 0.5 remaining gives t 0.25, so size becomes 0.25 ×
    // startSize + 0.75 × endSize.
    float t = p.remainingLife * p.lifeReciprocal;
    t = t > 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f);
    const float u = 1.0f - t;
    if (f & ParticleFlag_SizeChanges)
        p.size = p.startSize * t + p.endSize * u;
    // Colour is rebuilt from start and end each step, so the fade factors below never compound.
    if (f & ParticleFlag_ColourChanges)
        blend(p.startColour, p.endColour, t, u, p.colour, 4);
    else
        std::memcpy(p.colour, p.startColour, sizeof p.colour);
    if (f & ParticleFlag_DirectionChanges)
        blend(p.startDirection, p.endDirection, t, u, p.direction, 3);
    if (f & ParticleFlag_Accelerates) {
        float a[3];
        if (f & ParticleFlag_AccelerationChanges)
            blend(p.startAcceleration, p.endAcceleration, t, u, a, 3);
        else
            copy3(p.startAcceleration, a);
        for (int i = 0; i < 3; ++i) {
            p.velocity[i] += a[i] * e;
            p.position[i] += (p.direction[i] + p.velocity[i]) * e;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            p.position[i] += p.direction[i] * e;
    }
    // Rotation speeds are in degrees per second, the unit angle is kept in.
    if (f & ParticleFlag_Rotates)
        p.angle += e * ((f & ParticleFlag_RotationChanges) ? p.startRotation * t + p.endRotation * u : p.startRotation);
    if (f & ParticleFlag_Fades) {
        const float age = p.life - p.remainingLife;
        // Fade-in wins while both apply: fadeInDuration 0.05 at age 0.01 scales alpha by 0.2, and
        // fadeOutDuration 0.4 with 0.1 remaining scales it by 0.25.
        if ((f & ParticleFlag_FadeIn) && age < config_.fadeInDuration)
            p.colour[3] *= age * config_.fadeInReciprocal;
        else if ((f & ParticleFlag_FadeOut) && p.remainingLife < config_.fadeOutDuration)
            p.colour[3] *= p.remainingLife * config_.fadeOutReciprocal;
    }
}

void ParticleEffect::draw()
{
    ParticleBuffers* buffers = ParticleBuffers::instance();
    if (!isActive() || count_ == 0 || !buffers)
        return;
    // A blend mode outside the three values leaves the blend state as it was.
    switch (static_cast<ParticleBlend>(config_.blendMode)) {
    case ParticleBlend::Additive:
        RAL::setBlendFunc(RAL::BlendFactor::SrcAlpha, RAL::BlendFactor::One);
        RAL::enable(RAL::Capability::Blend);
        break;
    case ParticleBlend::Alpha:
        RAL::setBlendFunc(RAL::BlendFactor::SrcAlpha, RAL::BlendFactor::OneMinusSrcAlpha);
        RAL::enable(RAL::Capability::Blend);
        break;
    case ParticleBlend::Opaque:
        RAL::disable(RAL::Capability::Blend);
        break;
    }
    texture_->bind();
    ++drawCounter_;
    // With flicker, only particles whose serial matches the draw counter under the mask are drawn:
    // flicker 3 at draw 5 gives phase 1, so serials 1, 5, 9 and so on.
    const auto mask = static_cast<uint32_t>(config_.flicker);
    const uint32_t phase = mask & drawCounter_;
    unsigned room = buffers->freeQuads();
    // Fills from the highest slot down and stops when the shared buffer is full, leaving lower
    // slots undrawn that frame.
    for (unsigned i = count_; i-- > 0 && room > 0;) {
        const Particle& p = particles_[i];
        if (mask != 0 && (p.serial & mask) != phase)
            continue;
        appendQuad(p, *buffers);
        --room;
    }
    // Flushed per emitter, since each emitter binds its own texture and blend state.
    buffers->flush();
}

void ParticleEffect::appendQuad(const Particle& p, ParticleBuffers& buffers) const
{
    float position[3];
    copy3(p.position, position);
    if (config_.flags & ParticleFlag_LocalSpace) {
        rotateBy(group_.transform(), position);
        for (int i = 0; i < 3; ++i)
            position[i] += group_.position()[i];
    }
    // A square of half-side size turned by angle in the x-y plane: at angle 0 and size 1 the
    // corners are (-1,1), (-1,-1), (1,1), (1,-1), matching the texture coordinates and the
    // buffers' 0,1,2 and 2,1,3 triangles; z stays at the particle's.
    const float radians = p.angle * degreesToRadians;
    const float c = p.size * std::cos(radians);
    const float s = p.size * std::sin(radians);
    const float corners[4][2] = {{s - c, s + c}, {-c - s, s - c}, {c + s, c - s}, {c - s, -c - s}};
    static constexpr float texCoords[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    // Each channel is clamped into a byte, so out-of-range or NaN colours cannot wrap.
    const uint8_t colour[4] = {toByte(p.colour[0]), toByte(p.colour[1]), toByte(p.colour[2]), toByte(p.colour[3])};
    ParticleVertex* quad = buffers.addQuad();
    for (int k = 0; k < 4; ++k) {
        ParticleVertex& v = quad[k];
        v.position[0] = position[0] + corners[k][0];
        v.position[1] = position[1] + corners[k][1];
        v.position[2] = position[2];
        std::memcpy(v.colour, colour, 4);
        v.texCoord[0] = texCoords[k][0];
        v.texCoord[1] = texCoords[k][1];
    }
}

} // namespace JX
