// Material: the surface of a mesh as a material library describes it: diffuse and
// specular colour, shininess and textures. Reference counted (meshes that use it hold
// references); main thread only.
#pragma once

#include "core/RefCounting.h"
#include "core/SmartPointer.h"
#include "render/Texture.h"

#include <cstdint>

namespace JX {

class Material : public RefCounting {
public:
    explicit Material(uint32_t id)
        : id(id)
    {
    }

    // Sets the fixed-function material and binds the diffuse texture (or turns texturing off).
    void apply() const;

    uint32_t id;
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float shininess = 128.0f;
    SmartPointer<Texture> diffuseTexture;
    // Loaded and held, not drawn.
    SmartPointer<Texture> bumpTexture;
};

} // namespace JX
