/*
 * Explicitly instantiates the seven vertex record layouts named by the header's extern template
 * declarations, so their members are compiled once here and not in every file that includes the
 * header.
 */
#include "render/VertexList.h"

namespace JX {

template class VertexList<float, 2, float, 2, unsigned char, 0, float, 0>;
template class VertexList<float, 2, float, 2, unsigned char, 4, float, 0>;
template class VertexList<float, 2, float, 2, float, 4, float, 0>;
template class VertexList<float, 3, float, 0, unsigned char, 0, float, 0>;
template class VertexList<float, 3, float, 0, unsigned char, 0, float, 3>;
template class VertexList<float, 3, float, 2, unsigned char, 0, float, 0>;
template class VertexList<float, 3, float, 2, unsigned char, 0, float, 3>;

} // namespace JX
