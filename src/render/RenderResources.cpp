/*
 * Registers the four render resource kinds in the registry. For refinement, walks every entry that
 * has a loaded object: textures that want other levels are reloaded and the result is ignored, and
 * fonts that want them refine in place. Entries of other kinds, or with no object, are skipped.
 */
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

void refineRenderResources()
{
    const Resources& registry = Resources::instance();
    for (size_t i = 0; i < registry.count(); ++i) {
        Resource& entry = *registry.at(i);
        if (!entry.object())
            continue;
        if (entry.kind() == Texture2D::resourceKind) {
            // A file that cannot be read again leaves the texture as it is.
            if (static_cast<const Texture2D&>(*entry.object()).wantsOtherLevels())
                static_cast<void>(entry.reload());
        } else if (entry.kind() == Font::resourceKind) {
            auto& font = static_cast<Font&>(*entry.object());
            if (font.wantsOtherLevels())
                font.refine();
        }
    }
}

} // namespace JX
