// ParticleConfiguration: the settings of one emitter as read from an effect file, with
// the flags derived from them when the emitter is initialised. A value owned by its
// ParticleEffect; main thread only.
#pragma once

#include "core/TString.h"

#include <cstdint>

namespace JX {

// A min/max pair of floats and of vectors.
struct ParticleRange {
    float min;
    float max;
};
struct ParticleVectorRange {
    float min[3];
    float max[3];
};
struct ParticleColourRange {
    uint8_t min[4];
    uint8_t max[4];
};

enum ParticleFlags : uint32_t {
    ParticleFlag_File = 0x1,
    ParticleFlag_Ordered = 0x2,
    ParticleFlag_Recycle = 0x4,
    ParticleFlag_LocalSpace = 0x8,
    ParticleFlag_Emitting = 0x10,
    ParticleFlag_Active = 0x20,
    ParticleFlag_StartColourRange = 0x40,
    ParticleFlag_EndColourRange = 0x80,
    ParticleFlag_StartAccelerationRange = 0x100,
    ParticleFlag_EndAccelerationRange = 0x200,
    ParticleFlag_StartDirectionRange = 0x400,
    ParticleFlag_EndDirectionRange = 0x800,
    ParticleFlag_StartSizeRange = 0x1000,
    ParticleFlag_EndSizeRange = 0x2000,
    ParticleFlag_StartRotationRange = 0x4000,
    ParticleFlag_EndRotationRange = 0x8000,
    ParticleFlag_AngleRange = 0x10000,
    ParticleFlag_LifeRange = 0x20000,
    ParticleFlag_ChangesOverLife = 0x40000,
    ParticleFlag_ColourChanges = 0x80000,
    ParticleFlag_AccelerationChanges = 0x100000,
    ParticleFlag_DirectionChanges = 0x200000,
    ParticleFlag_SizeChanges = 0x400000,
    ParticleFlag_RotationChanges = 0x800000,
    ParticleFlag_Accelerates = 0x1000000,
    ParticleFlag_Rotates = 0x2000000,
    ParticleFlag_FadeIn = 0x4000000,
    ParticleFlag_FadeOut = 0x8000000,
    ParticleFlag_Fades = 0x10000000,
    // The bits a file may set.
    ParticleFlag_FileBits = 0xF,
};

enum class EmitterType : int { Box = 0, Shell = 1, Point = 2 };
enum class ParticleBlend : int { Additive = 0, Alpha = 1, Opaque = 2 };

struct ParticleConfiguration {
    // Effect files cannot ask for more slots than this per emitter (one draw shows at
    // most 8192 particles in all).
    static constexpr int maximumCapacity = 16384;

    int maximumParticles = 100;
    int priority = 0;
    float timeScale = 1.0f;
    uint32_t flags = 0;
    float emissionRate = 100.0f;
    float emissionDelay = 0.0f;
    // <= 0.01 emits forever.
    float emissionDuration = 0.0f;
    int emitterType = static_cast<int>(EmitterType::Shell);
    float emitterPosition[3] = {0.0f, 0.0f, 0.0f};
    float emitterSize[3] = {0.0f, 0.0f, 0.0f};
    // Read, scaled and swapped with the rest, but no emission uses it.
    float emitterDirection[3] = {0.0f, 1.0f, 0.0f};
    ParticleRange lifeTime = {1.0f, 1.0f};
    float fadeInDuration = 0.05f;
    float fadeOutDuration = 0.0f;
    // Half the side of the square.
    ParticleRange startSize = {1.0f, 1.0f};
    ParticleRange endSize = {1.0f, 1.0f};
    // Degrees.
    ParticleRange initialAngle = {0.0f, 360.0f};
    ParticleVectorRange startDirection = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    ParticleVectorRange endDirection = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    ParticleVectorRange startAcceleration = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    ParticleVectorRange endAcceleration = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    ParticleRange startSpeed = {1.0f, 1.0f};
    ParticleRange endSpeed = {1.0f, 1.0f};
    // Degrees per second.
    ParticleRange startRotation = {0.0f, 0.0f};
    ParticleRange endRotation = {0.0f, 0.0f};
    int blendMode = static_cast<int>(ParticleBlend::Additive);
    TString textureName;
    ParticleColourRange startColour = {{255, 255, 255, 255}, {255, 255, 255, 255}};
    ParticleColourRange endColour = {{255, 255, 255, 0}, {255, 255, 255, 0}};
    // Draws a 1/(mask+1) share of the particles per frame, brighter.
    int flicker = 0;
    float fadeInReciprocal = 0.0f;
    float fadeOutReciprocal = 0.0f;

    // Applies the speeds to the directions, derives the flags and fade reciprocals, turns
    // a sizeless emitter into a point and raises the alpha for flicker. Run once per init.
    void finish();
    // Multiplies the emitter vectors, sizes, speeds and accelerations by factor (directions
    // follow through the speeds).
    void scaleAll(float factor);
    // Multiplies one component of the emitter vectors and of the eight direction and acceleration vectors.
    void scaleAxis(int axis, float factor);
    void swapAxes(int a, int b);
};

// The comparisons the derived flags rest on.
bool isRange(const ParticleRange& range);
bool isRange(const ParticleVectorRange& range);
bool isRange(const ParticleColourRange& range);
bool isZero(const float v[3]);

} // namespace JX
