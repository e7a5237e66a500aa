/*
 * Draws a mesh as 16-bit indexed triangles after applying its material and binding its vertices; a
 * mesh without vertices draws nothing.
 */
#include "render/Mesh.h"

#include "render/RAL.h"

namespace JX {

void Mesh::draw() const
{
    if (!vertices)
        return;
    if (material)
        material->apply();
    vertices->bind();
    if (indices.count() > 0)
        RAL::drawElements(
            RAL::Primitive::Triangles, static_cast<int>(indices.count()), RAL::DataType::UnsignedShort, indices.indices());
}

} // namespace JX
