// Particle: one slot of an emitter's particle array, with the values it was born with
// and the ones that change while it lives. Plain record owned by its ParticleEffect;
// main thread only.
#pragma once

#include <cstdint>

namespace JX {

struct Particle {
    float position[3];
    // 0..1 per channel.
    float colour[4];
    float direction[3];
    float velocity[3];
    float size;
    // Degrees.
    float angle;
    float remainingLife;
    float life;
    float lifeReciprocal;
    float startColour[4];
    float endColour[4];
    float startDirection[3];
    float endDirection[3];
    float startAcceleration[3];
    float endAcceleration[3];
    float startSize;
    float endSize;
    float startRotation;
    float endRotation;
    // Emission number, counted from 1 per restart.
    uint32_t serial;
};

static_assert(sizeof(Particle) == 172);

} // namespace JX
