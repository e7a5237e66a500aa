#include "render/Texture2D.h"

namespace JX {

void Texture2D::bind()
{
    // Drawn before its turn in the loader's slices: its pixels are needed now.
    if (isPicturePending())
        completeLoad();
    if (isPadded())
        RAL::bindTexture(name_, textureCoordinateScale());
    else
        RAL::bindTexture(name_);
}

} // namespace JX
