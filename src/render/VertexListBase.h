// VertexListBase: one block of interleaved vertex records that a drawing part fills and
// hands to the render layer with one bind and one draw call. Owned by its creator, which may
// lend it the storage; main thread only.
#pragma once

#include "render/RAL.h"

#include <cstddef>

namespace JX {

class VertexListBase {
public:
    // Without storage the list owns what reserve() allocates. Lent storage (room for
    // capacity vertices) is never freed by the list.
    VertexListBase() = default;
    VertexListBase(void* storage, unsigned capacity);
    virtual ~VertexListBase();
    VertexListBase(const VertexListBase&) = delete;
    VertexListBase& operator=(const VertexListBase&) = delete;

    // Replaces the storage by room for n vertices (contents undefined); count and write
    // position stay. False, with no storage left, when the allocation failed.
    virtual bool reserve(unsigned n) = 0;
    // Hands the arrays of this list's components to the render layer.
    virtual void bind() const = 0;
    // Store the components the list has and advance; a vertex beyond the room is dropped.
    virtual void addVertex(float x, float y, float z) = 0;
    virtual void addVertex(float x, float y, float z, float u, float v, float nx, float ny, float nz) = 0;
    virtual void scalePositions(float x, float y, float z) = 0;
    // Nothing for lists without normals.
    virtual void scaleNormals(float x, float y, float z) = 0;
    virtual void negateNormals() = 0;
    // Debugging aid: draws each normal as a green line of the given length.
    virtual void drawNormals(float length) = 0;
    // Read back one vertex's component (zeros outside the room or for a missing component).
    virtual void position(unsigned index, float out[3]) const = 0;
    virtual void texCoord(unsigned index, float out[2]) const = 0;
    virtual void normal(unsigned index, float out[3]) const = 0;

    // Forgets the vertices and keeps the storage.
    void clear();
    void draw() const;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    unsigned count() const { return count_; }
    size_t writePosition() const { return writePosition_; }
    unsigned capacity() const { return capacity_; }
    bool isBorrowed() const { return borrowed_; }
    RAL::Primitive primitive() const { return primitive_; }
    void setPrimitive(RAL::Primitive primitive) { primitive_ = primitive; }

protected:
    bool allocate(unsigned n, size_t stride);
    // Position of vertex `index`'s bytes, or null outside the room.
    unsigned char* vertexAt(unsigned index, size_t stride) const;
    // Claims room for the next vertex; null when the storage is full.
    unsigned char* nextVertex(size_t stride);

private:
    void releaseStorage();

    unsigned char* data_ = nullptr;
    unsigned count_ = 0;
    size_t writePosition_ = 0;
    unsigned capacity_ = 0;
    RAL::Primitive primitive_ = RAL::Primitive::Triangles;
    bool borrowed_ = false;
};

} // namespace JX
