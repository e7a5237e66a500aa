// Texture2D: the two-dimensional texture of the resource registry's texture
// section; binding a padded one also maps texture coordinates onto its used
// part. Reference counted; main thread only.
#pragma once

#include "data/Resource.h"
#include "render/Texture.h"

namespace JX {

class Texture2D : public Texture {
public:
    static constexpr int resourceKind = ResourceKind_Texture;

    explicit Texture2D(uint32_t resourceId)
        : Texture(resourceId)
    {
    }

    void bind() override;
};

} // namespace JX
