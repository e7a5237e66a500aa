#include "render/RenderResources.h"

#include "data/FileData.h"
#include "data/PathBuilder.h"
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
        const Resource& entry = *registry.at(i);
        if (!entry.object())
            continue;
        if (entry.kind() == Texture2D::resourceKind) {
            auto& texture = static_cast<Texture2D&>(*entry.object());
            if (!texture.wantsOtherLevels())
                continue;
            const FileData file(entry.path().c_str(), PathBuilder::Slot_FullPath);
            // A file that cannot be read again leaves the texture as it is.
            if (file.isLoaded())
                static_cast<void>(texture.load(file));
        } else if (entry.kind() == Font::resourceKind) {
            auto& font = static_cast<Font&>(*entry.object());
            if (font.wantsOtherLevels())
                font.refine();
        }
    }
}

} // namespace JX
