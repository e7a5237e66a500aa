// The constant tables that map the render layer's enumerations to OpenGL enumerants.
// Private to the render layer's RAL sources; constant data, any thread.
#pragma once

#include "render/RAL.h"

#include <GL/glew.h>

namespace JX::RAL {

// Uses the enumerator's underlying value as the table index, so each table's order must follow its
// enumeration's order.
template <typename Enum> constexpr int indexOf(Enum value)
{
    return static_cast<int>(value);
}

// Entry i is the capability behind bit i of the requested and applied capability sets.
inline constexpr GLenum capabilityTable[capabilityCount] = {
    GL_BLEND,
    GL_TEXTURE_2D,
    GL_CULL_FACE,
    GL_LIGHTING,
    GL_SCISSOR_TEST,
    GL_DEPTH_TEST,
    GL_MULTISAMPLE,
    GL_NORMALIZE,
    GL_DITHER,
    GL_COLOR_MATERIAL,
    GL_COLOR_LOGIC_OP,
    GL_LIGHT0,
    GL_FOG,
};
inline constexpr GLenum clientArrayTable[clientArrayCount]
    = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY};
// Serves both array pointer types and element index types.
inline constexpr GLenum dataTypeTable[] = {GL_FLOAT, GL_UNSIGNED_BYTE, GL_SHORT, GL_BYTE, GL_UNSIGNED_SHORT};
inline constexpr GLenum primitiveTable[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_LINES};
// Indexed by the two 16-bit halves of the packed blend request.
inline constexpr GLenum blendFactorTable[]
    = {GL_ZERO, GL_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR, GL_ZERO};
inline constexpr GLenum shadingModeTable[] = {GL_FLAT, GL_SMOOTH};
inline constexpr GLenum matrixModeTable[matrixModeCount] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
inline constexpr GLenum texEnvModeTable[] = {GL_MODULATE, GL_DECAL, GL_BLEND, GL_REPLACE, GL_ADD, GL_COMBINE};
inline constexpr GLenum materialParamTable[] = {GL_SHININESS, GL_SPECULAR, GL_AMBIENT, GL_DIFFUSE};
inline constexpr GLenum pixelFormatTable[] = {GL_RGB, GL_RGBA, GL_ALPHA};
inline constexpr GLenum pixelTypeTable[] = {GL_UNSIGNED_SHORT_5_6_5, GL_UNSIGNED_BYTE};
inline constexpr GLenum minFilterTable[]
    = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
// Shares the TextureFilter index with minFilterTable; mipmap filters have no magnification form,
// so those entries map to plain linear.
inline constexpr GLenum magFilterTable[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR, GL_LINEAR};
inline constexpr GLenum textureWrapTable[] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_CLAMP};

} // namespace JX::RAL
