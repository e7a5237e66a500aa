/*
 * Pushes the material's colours and shininess into fixed-function state with blending off. It then
 * binds the diffuse texture, or disables texturing so that an earlier texture does not carry over.
 */
#include "render/Material.h"

#include "render/RAL.h"

namespace JX {

void Material::apply() const
{
    RAL::disable(RAL::Capability::Blend);
    RAL::setMaterial(RAL::MaterialParam::Diffuse, diffuse);
    RAL::setMaterial(RAL::MaterialParam::Specular, specular);
    RAL::setMaterial(RAL::MaterialParam::Shininess, shininess);
    if (diffuseTexture) {
        RAL::enable(RAL::Capability::Texture2D);
        diffuseTexture->bind();
    } else {
        RAL::disable(RAL::Capability::Texture2D);
    }
}

} // namespace JX
