/*
 * Fills the process-wide layout hooks with the layout engine's loader, renderer, input handler and
 * particle-effect callbacks. InstallLayoutEngineHooks reads the current hook set, overwrites only
 * these entries and stores the whole set back, so the entries it does not touch keep their values.
 * The three particle callbacks receive an item's effect as a generic reference-counted object and
 * act only when it really is a ParticleEffect_Combi.
 */
#include "layout/LayoutEngineHooks.h"

#include "core/NameHash.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutInputHandler.h"
#include "layout/LayoutRenderer.h"
#include "render/ParticleEffect_Combi.h"

namespace JX {

namespace {

// Commands arrive as name hashes, so these constants serve directly as case labels in
// particleCommand.
constexpr uint32_t commandEnable = nameHash("!enable");
constexpr uint32_t commandDisable = nameHash("!disable");
constexpr uint32_t commandSpawn = nameHash("!spawn");
constexpr uint32_t commandReset = nameHash("!reset");

// Items hold their effect as a plain reference; only the registry's particle kind answers.
ParticleEffect_Combi* asEffect(RefCounting& object)
{
    // dynamic_cast yields null for any other type, and the callers take that to mean there is
    // nothing to do.
    return dynamic_cast<ParticleEffect_Combi*>(&object);
}

void particleCommand(RefCounting& object, uint32_t command)
{
    ParticleEffect_Combi* effect = asEffect(object);
    // An object of another kind, or an unknown command hash, is ignored without any report.
    if (!effect)
        return;
    switch (command) {
    case commandEnable: effect->setEmitting(true); break;
    case commandDisable: effect->setEmitting(false); break;
    case commandSpawn: effect->start(); break;
    case commandReset: effect->restart(); break;
    default: break;
    }
}

void particleAdvance(RefCounting& object, float step)
{
    if (ParticleEffect_Combi* effect = asEffect(object))
        effect->update(step);
}

void particleStrength(RefCounting& object, float fraction)
{
    if (ParticleEffect_Combi* effect = asEffect(object))
        effect->setLimit(fraction);
}

} // namespace

void InstallLayoutEngineHooks()
{
    // Copy, modify and store back: starting from GetLayoutHooks preserves every entry that was set
    // earlier.
    LayoutHooks hooks = GetLayoutHooks();
    hooks.load = LayoutFromXML::Load;
    hooks.draw = LayoutRenderer::Draw;
    hooks.handleInput = LayoutInputHandler::Handle;
    hooks.isInputIdle = LayoutInputHandler::IsIdle;
    hooks.particleCommand = particleCommand;
    hooks.particleAdvance = particleAdvance;
    hooks.particleStrength = particleStrength;
    SetLayoutHooks(hooks);
}

} // namespace JX
