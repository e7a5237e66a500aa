// ParticleEffect: one emitter of a particle effect group. It births particles at its
// rate from a box, shell or point, moves, turns, sizes, colours and fades each one over
// its life, and draws them as camera-facing squares into the shared particle buffers.
// Owned by its ParticleEffect_Combi; main thread only.
#pragma once

#include "core/SmartPointer.h"
#include "render/Particle.h"
#include "render/ParticleConfiguration.h"
#include "render/Texture.h"

#include <cstdint>

namespace JX {

class ParticleBuffers;
class ParticleEffect_Combi;

class ParticleEffect {
public:
    static constexpr unsigned noLimit = 0xFFFFFFFFu;

    explicit ParticleEffect(ParticleEffect_Combi& group);
    ~ParticleEffect();
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // Finishes the configuration, allocates the slots and finds the texture; false (and an
    // empty emitter) without a texture or memory.
    bool init();
    // Starts over after the emission delay with no particle alive.
    void reset();
    // Emits at once, keeping the particles alive.
    void start();
    void setEmitting(bool on);
    void update(float dt);
    void draw();

    ParticleConfiguration& configuration() { return config_; }
    const ParticleConfiguration& configuration() const { return config_; }
    // Used instead of the named texture (set before init).
    void setTexture(Texture* texture) { ownerTexture_ = texture; }
    // At most this many particles live (ParticleEffect::noLimit for none).
    void setLimit(unsigned limit) { limit_ = limit; }
    unsigned limit() const { return limit_; }

    unsigned count() const { return count_; }
    // The number of slots (0 for an emitter without texture or memory).
    unsigned capacity() const { return particles_ ? static_cast<unsigned>(config_.maximumParticles) : 0; }
    const Particle& particle(unsigned index) const { return particles_[index]; }
    float time() const { return time_; }
    bool isEmitting() const { return (config_.flags & ParticleFlag_Emitting) != 0; }
    bool isActive() const { return (config_.flags & ParticleFlag_Active) != 0; }
    uint32_t flags() const { return config_.flags; }
    const Texture* texture() const { return texture_.get(); }

private:
    void freeParticles();
    void setDefaults(Particle& slot) const;
    void removeDead(float e);
    void emit(float e);
    void killForRecycling(unsigned over);
    void emitOne(Particle& p);
    void updateParticle(Particle& p, float e) const;
    void appendQuad(const Particle& p, ParticleBuffers& buffers) const;

    ParticleConfiguration config_;
    Particle* particles_ = nullptr;
    unsigned count_ = 0;
    float accumulator_ = 0.0f;
    float time_ = 0.0f;
    uint32_t serial_ = 0;
    uint32_t drawCounter_ = 0;
    SmartPointer<Texture> texture_;
    ParticleEffect_Combi& group_;
    SmartPointer<Texture> ownerTexture_;
    unsigned limit_ = noLimit;
};

} // namespace JX
