/*
 * Turns an emitter's file settings into run-time form. finish scales the directions by the speeds,
 * then compares min against max and start against end to derive the range and change flags that
 * ParticleEffect uses to choose which values to randomise at birth and which to interpolate over a
 * life; it also sets the fade reciprocals, turns a sizeless emitter into a point and raises alpha
 * for flicker. scaleAll, scaleAxis and swapAxes change the raw values in place; scaleAll reaches
 * the directions only through the speeds, so it affects them only when finish runs afterwards.
 */
#include "render/ParticleConfiguration.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace JX {

namespace {

constexpr float rangeEpsilon = 0.01f;
constexpr float fadeEpsilon = 0.001f;
// Each flicker step raises the alpha of the four colours by this much.
constexpr int flickerAlphaStep = 64;

void scale(float v[3], float factor)
{
    for (int i = 0; i < 3; ++i)
        v[i] *= factor;
}

void scale(ParticleRange& range, float factor)
{
    range.min *= factor;
    range.max *= factor;
}

void scale(ParticleVectorRange& range, float factor)
{
    scale(range.min, factor);
    scale(range.max, factor);
}

// Each end takes its own factor: startSpeed {2, 4} on a direction range of (0,1,0) to (0,1,0)
// gives (0,2,0) and (0,4,0), which then counts as a range.
void scale(ParticleVectorRange& range, const ParticleRange& by)
{
    scale(range.min, by.min);
    scale(range.max, by.max);
}

// Byte-exact comparison of all four channels, alpha included.
bool equalColours(const uint8_t a[4], const uint8_t b[4])
{
    return std::memcmp(a, b, 4) == 0;
}

void raiseAlpha(uint8_t colour[4], int steps)
{
    // Example: alpha 100 with two steps gives 228; with three steps it would be 292 and is capped
    // at 255.
    const int raised = colour[3] + steps * flickerAlphaStep;
    colour[3] = static_cast<uint8_t>(raised > 255 ? 255 : raised);
}

// The fixed start and end values as a pair, to tell whether they differ.
ParticleRange startToEnd(const ParticleRange& start, const ParticleRange& end)
{
    // Only the min ends are paired; startSize {2, 3} and endSize {6, 6} give {2, 6}.
    return {start.min, end.min};
}

ParticleVectorRange startToEnd(const ParticleVectorRange& start, const ParticleVectorRange& end)
{
    ParticleVectorRange pair;
    std::memcpy(pair.min, start.min, sizeof pair.min);
    std::memcpy(pair.max, end.min, sizeof pair.max);
    return pair;
}

// The eleven vectors that axis scaling and swapping act on.
template <typename F> void forEachVector(ParticleConfiguration& c, F f)
{
    f(c.emitterPosition);
    f(c.emitterSize);
    f(c.emitterDirection);
    for (ParticleVectorRange* range : {&c.startDirection, &c.endDirection, &c.startAcceleration, &c.endAcceleration}) {
        f(range->min);
        f(range->max);
    }
}

} // namespace

// Differences of 0.01 or less count as one fixed value, so {1.0, 1.005} is not a range.
bool isRange(const ParticleRange& range)
{
    return std::fabs(range.min - range.max) > rangeEpsilon;
}

bool isRange(const ParticleVectorRange& range)
{
    // The tolerance applies to the summed per-axis difference: min (0,1,0) and max (0.004,1.004,0)
    // differ by 0.008 in all and are not a range.
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += std::fabs(range.min[i] - range.max[i]);
    return sum > rangeEpsilon;
}

bool isRange(const ParticleColourRange& range)
{
    return !equalColours(range.min, range.max);
}

bool isZero(const float v[3])
{
    // The same summed-magnitude test against 0.01, so tiny accelerations count as none.
    return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) <= rangeEpsilon;
}

void ParticleConfiguration::finish()
{
    // Done in place, so each call multiplies the directions by the speeds again; the range tests
    // below see the speed-scaled directions.
    scale(startDirection, startSpeed);
    scale(endDirection, endSpeed);

    uint32_t derived = 0;
    auto setIf = [&derived](bool condition, uint32_t bit) {
        if (condition)
            derived |= bit;
    };
    setIf(isRange(startColour), ParticleFlag_StartColourRange);
    setIf(isRange(endColour), ParticleFlag_EndColourRange);
    setIf(isRange(startAcceleration), ParticleFlag_StartAccelerationRange);
    setIf(isRange(endAcceleration), ParticleFlag_EndAccelerationRange);
    setIf(isRange(startDirection), ParticleFlag_StartDirectionRange);
    setIf(isRange(endDirection), ParticleFlag_EndDirectionRange);
    setIf(isRange(startSize), ParticleFlag_StartSizeRange);
    setIf(isRange(endSize), ParticleFlag_EndSizeRange);
    setIf(isRange(startRotation), ParticleFlag_StartRotationRange);
    setIf(isRange(endRotation), ParticleFlag_EndRotationRange);
    setIf(isRange(initialAngle), ParticleFlag_AngleRange);
    setIf(isRange(lifeTime), ParticleFlag_LifeRange);

    // ColourChanges stays clear only when all four colours are byte-identical; the defaults, with
    // an end alpha of 0, set it.
    const bool coloursEqual = equalColours(startColour.min, startColour.max)
        && equalColours(startColour.min, endColour.min) && equalColours(startColour.min, endColour.max);
    setIf(!coloursEqual, ParticleFlag_ColourChanges);
    // A value changes over life when either end is a range, and also when fixed start and
    // end values differ (a file that asks for size 2 growing to 6 gets it).
    setIf((derived & (ParticleFlag_StartAccelerationRange | ParticleFlag_EndAccelerationRange))
            || isRange(startToEnd(startAcceleration, endAcceleration)),
        ParticleFlag_AccelerationChanges);
    setIf((derived & (ParticleFlag_StartDirectionRange | ParticleFlag_EndDirectionRange))
            || isRange(startToEnd(startDirection, endDirection)),
        ParticleFlag_DirectionChanges);
    setIf((derived & (ParticleFlag_StartSizeRange | ParticleFlag_EndSizeRange)) || isRange(startToEnd(startSize, endSize)),
        ParticleFlag_SizeChanges);
    setIf((derived & (ParticleFlag_StartRotationRange | ParticleFlag_EndRotationRange))
            || isRange(startToEnd(startRotation, endRotation)),
        ParticleFlag_RotationChanges);
    // Must come after the five change flags it summarises, since it reads them from derived.
    setIf(derived
            & (ParticleFlag_ColourChanges | ParticleFlag_AccelerationChanges | ParticleFlag_DirectionChanges
                | ParticleFlag_SizeChanges | ParticleFlag_RotationChanges),
        ParticleFlag_ChangesOverLife);
    setIf(!isZero(startAcceleration.min) || !isZero(startAcceleration.max) || !isZero(endAcceleration.min)
            || !isZero(endAcceleration.max),
        ParticleFlag_Accelerates);
    // Unlike the other tests this has no epsilon: any nonzero rotation speed sets Rotates.
    setIf(std::fabs(startRotation.min) + std::fabs(startRotation.max) + std::fabs(endRotation.min)
                + std::fabs(endRotation.max)
            > 0.0f,
        ParticleFlag_Rotates);
    setIf(fadeInDuration > fadeEpsilon, ParticleFlag_FadeIn);
    setIf(fadeOutDuration > fadeEpsilon, ParticleFlag_FadeOut);
    // Tested after FadeIn and FadeOut so that it sees them.
    setIf(derived & (ParticleFlag_FadeIn | ParticleFlag_FadeOut), ParticleFlag_Fades);
    // Keeps only the four file bits and replaces every other bit, so Emitting and Active are
    // cleared here; ParticleEffect::init sets them again through reset.
    flags = (flags & ParticleFlag_FileBits) | derived;

    // A reciprocal is taken only when its flag proves a duration above 0.001, so the division
    // never sees zero.
    fadeInReciprocal = (derived & ParticleFlag_FadeIn) ? 1.0f / fadeInDuration : 0.0f;
    fadeOutReciprocal = (derived & ParticleFlag_FadeOut) ? 1.0f / fadeOutDuration : 0.0f;

    // Needs exact zero on all three axes; any tiny size keeps the box or shell type.
    if (emitterSize[0] == 0.0f && emitterSize[1] == 0.0f && emitterSize[2] == 0.0f)
        emitterType = static_cast<int>(EmitterType::Point);
    if (flicker > 0) {
        // Four steps saturate any alpha; more only cost time.
        const int steps = flicker < 4 ? flicker : 4;
        for (uint8_t* colour : {startColour.min, startColour.max, endColour.min, endColour.max})
            raiseAlpha(colour, steps);
    }
}

void ParticleConfiguration::scaleAll(float factor)
{
    scale(emitterPosition, factor);
    scale(emitterSize, factor);
    scale(emitterDirection, factor);
    scale(startSize, factor);
    scale(endSize, factor);
    scale(startSpeed, factor);
    scale(endSpeed, factor);
    scale(startAcceleration, factor);
    scale(endAcceleration, factor);
}

void ParticleConfiguration::scaleAxis(int axis, float factor)
{
    if (axis < 0 || axis > 2)
        return;
    // Axes outside 0..2 are ignored; otherwise all eleven vectors take the factor on that
    // component, so axis 1 with factor -1 negates every second component.
    forEachVector(*this, [axis, factor](float v[3]) { v[axis] *= factor; });
}

void ParticleConfiguration::swapAxes(int a, int b)
{
    if (a < 0 || a > 2 || b < 0 || b > 2)
        return;
    // Equal a and b leave every vector unchanged.
    forEachVector(*this, [a, b](float v[3]) { std::swap(v[a], v[b]); });
}

} // namespace JX
