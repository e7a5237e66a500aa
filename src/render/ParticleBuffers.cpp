/*
 * Builds the shared particle batch once: the constructor fills the index array with a fixed
 * two-triangle pattern per quad, emitters claim four vertices at a time through addQuad, and flush
 * hands vertices and indices to RAL as one indexed draw and then empties the batch.
 */
#include "render/ParticleBuffers.h"

#include "render/RAL.h"

#include <cstddef>
#include <new>

namespace JX {

ParticleBuffers* ParticleBuffers::instance()
{
    // Made on the first call only, so if the nothrow allocation fails the pointer stays null for
    // the rest of the process.
    static ParticleBuffers* buffers = new (std::nothrow) ParticleBuffers;
    return buffers;
}

ParticleBuffers::ParticleBuffers()
{
    // Quad q uses the vertices 4q .. 4q + 3 as two triangles sharing the diagonal.
    for (unsigned q = 0; q < maxQuads; ++q) {
        // The largest vertex index is 4 × 8191 + 3 = 32767, so every index fits in 16 bits.
        const auto b = static_cast<uint16_t>(4 * q);
        uint16_t* quad = indices + 6 * q;
        quad[0] = b;
        quad[1] = static_cast<uint16_t>(b + 1);
        quad[2] = static_cast<uint16_t>(b + 2);
        quad[3] = static_cast<uint16_t>(b + 2);
        quad[4] = static_cast<uint16_t>(b + 1);
        quad[5] = static_cast<uint16_t>(b + 3);
    }
}

void ParticleBuffers::flush()
{
    // A negative batch alpha skips the draw but still clears, so the added quads are dropped.
    if (indexCount > 0 && batchAlpha >= 0.0f) {
        if (batchAlpha < 1.0f)
            for (unsigned i = 0; i < vertexCount; ++i)
                vertices[i].colour[3] = static_cast<uint8_t>(vertices[i].colour[3] * batchAlpha);
        RAL::enableClientArray(RAL::ClientArray::Color);
        RAL::enableClientArray(RAL::ClientArray::TexCoord);
        RAL::disableClientArray(RAL::ClientArray::Normal);
        RAL::setVertexPointer(3, RAL::DataType::Float, sizeof(ParticleVertex), vertices[0].position);
        RAL::setColorPointer(4, RAL::DataType::UnsignedByte, sizeof(ParticleVertex), vertices[0].colour);
        RAL::setTexCoordPointer(2, RAL::DataType::Float, sizeof(ParticleVertex), vertices[0].texCoord);
        RAL::drawElements(RAL::Primitive::Triangles, static_cast<int>(indexCount), RAL::DataType::UnsignedShort,
            indices);
    }
    clear();
}

} // namespace JX
