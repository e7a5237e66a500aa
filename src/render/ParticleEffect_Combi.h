// ParticleEffect_Combi: a particle effect as the resource registry loads it from an
// effect file: a group of emitters that move, restart, stop and draw together. Layout
// items own one through the registry; reference counted; main thread only.
#pragma once

#include "core/Array.h"
#include "core/RefCounting.h"
#include "data/Resource.h"
#include "data/SimpleXML.h"
#include "render/ParticleEffect.h"

#include <cstdint>

namespace JX {

class FileData;

class ParticleEffect_Combi : public RefCounting, public SimpleXML {
public:
    static constexpr int resourceKind = ResourceKind_Particles;
    // Emitters beyond this many in one file are ignored.
    static constexpr size_t maxEmitters = 32;

    explicit ParticleEffect_Combi(uint32_t resourceId = 0);

    // The registry's loader: macros, parse, init, then silence (effects start stopped).
    bool load(const FileData& file);
    // The same for the text of an effect file (expanded here).
    bool loadText(const TString& text);
    void setParameters(const ResourceParameters&) { }
    bool hasData() const { return true; }
    void releaseDeviceData() { }

    // Places the group at the origin and initialises every emitter; true when each found its texture.
    bool init();
    void update(float dt);
    void restart();
    void setEmitting(bool on);
    void start();
    // Caps each emitter at a share of its capacity: 0 stops new particles, 1 or more lifts the cap.
    void setLimit(float fraction);
    void draw();

    void setPosition(float x, float y, float z);
    const float* position() const { return position_; }
    // Column-major 4 × 4; its 3 × 3 part turns new particles and local-space ones.
    const float* transform() const { return transform_; }
    void setTransform(const float m[16]);
    void setAlpha(float alpha) { alpha_ = alpha; }
    float alpha() const { return alpha_; }
    float timeScale() const { return timeScale_; }
    uint32_t resourceId() const { return resourceId_; }

    size_t emitterCount() const { return emitters_.count(); }
    ParticleEffect& emitter(size_t index) { return *emitters_[index]; }
    const ParticleEffect& emitter(size_t index) const { return *emitters_[index]; }
    // Living particles after the last update (after init: the capacity of all emitters).
    unsigned totalCount() const { return total_; }

    bool elementStart(const TString& name, StringPairs& attributes) override;
    bool elementEnd(const TString& name) override;

private:
    void readGroupElement(uint32_t name, const TString& value, const TString& value2);
    void readEmitterElement(ParticleConfiguration& c, uint32_t name, const TString& value, const TString& value2);

    Array<ParticleEffect*, DeletePolicy_Delete> emitters_;
    float timeScale_ = 1.0f;
    float position_[3] = {0.0f, 0.0f, 0.0f};
    float transform_[16] = {};
    float alpha_ = 1.0f;
    float positionOffset_[3] = {0.0f, 0.0f, 0.0f};
    ParticleEffect* parsing_ = nullptr;
    unsigned total_ = 0;
    uint32_t resourceId_;
};

} // namespace JX
