#include "render/Texture2D.h"

namespace JX {

void Texture2D::bind()
{
    bindAsUploaded();
}

} // namespace JX
