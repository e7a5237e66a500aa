#include "render/RenderResources.h"

#include "data/Resources.h"
#include "render/Font.h"
#include "render/Model.h"
#include "render/ParticleEffect_Combi.h"
#include "render/Texture2D.h"

namespace JX {

void registerRenderResources()
{
    Resources& registry = Resources::instance();
    registry.registerKind<Texture2D>();
    registry.registerKind<Font>();
    registry.registerKind<ParticleEffect_Combi>();
    registry.registerKind<Model>();
}

} // namespace JX
