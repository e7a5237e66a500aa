// Parses arbitrary bytes as a particle effect file, gives every emitter a texture, and runs
// and draws the effect for a few frames (with a large step, a limit, a restart and a
// spawn) through a driver table that draws nothing.
#include "render/ParticleEffect_Combi.h"
#include "SilentDriver.h"
#include "core/Random.h"
#include "core/TString.h"
#include "render/RAL.h"
#include "render/Texture2D.h"

#include <cstdint>

namespace {

constexpr size_t maxInput = 8192;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > maxInput)
        return 0;
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    JX::RAL::installDriver(&fuzz::silentDriver());
    JX::seed(1);
    auto* effect = new JX::ParticleEffect_Combi(0);
    effect->parse(text.c_str());
    auto* texture = new JX::Texture2D(0);
    for (size_t i = 0; i < effect->emitterCount(); ++i)
        effect->emitter(i).setTexture(texture);
    texture->release();
    effect->init();
    effect->restart();
    const float steps[] = {1.0f / 60.0f, 0.5f, 1.0f / 60.0f, 3.0f, 1.0f / 120.0f};
    for (const float step : steps) {
        effect->update(step);
        effect->setAlpha(0.5f);
        effect->draw();
    }
    effect->setLimit(0.3f);
    effect->start();
    effect->update(0.1f);
    effect->setEmitting(false);
    effect->update(0.1f);
    effect->draw();
    effect->release();
    return 0;
}
