#include "render/Texture2D.h"

namespace JX {

void Texture2D::bind()
{
    if (isPadded())
        RAL::bindTexture(name_, textureCoordinateScale());
    else
        RAL::bindTexture(name_);
}

} // namespace JX
