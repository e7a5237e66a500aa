// ParticleBuffers: the one vertex buffer and fixed quad index pattern that every particle
// emitter draws through, made once with the first effect and kept for the process.
// Process-wide; main thread only.
#pragma once

#include <cstdint>

namespace JX {

struct ParticleVertex {
    float position[3];
    uint8_t colour[4];
    float texCoord[2];
};
static_assert(sizeof(ParticleVertex) == 24);

class ParticleBuffers {
public:
    static constexpr unsigned maxQuads = 8192;
    static constexpr unsigned maxVertices = maxQuads * 4;
    static constexpr unsigned maxIndices = maxQuads * 6;

    // The shared buffers, made on first use; null when they could not be allocated.
    static ParticleBuffers* instance();

    void clear()
    {
        vertexCount = 0;
        indexCount = 0;
    }
    // Room for this many more quads.
    unsigned freeQuads() const { return maxQuads - vertexCount / 4; }
    // Claims the four vertices of the next quad (callers check freeQuads first).
    ParticleVertex* addQuad()
    {
        ParticleVertex* quad = vertices + vertexCount;
        vertexCount += 4;
        indexCount += 6;
        return quad;
    }
    // Draws what was added with the batch alpha, then empties the buffers.
    void flush();

    ParticleVertex vertices[maxVertices];
    uint16_t indices[maxIndices];
    unsigned vertexCount = 0;
    unsigned indexCount = 0;
    // < 0 draws nothing; below 1 scales every vertex's alpha.
    float batchAlpha = 1.0f;

private:
    ParticleBuffers();
};

} // namespace JX
