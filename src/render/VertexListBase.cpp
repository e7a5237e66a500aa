/*
 * Manages a vertex list's raw storage. Lent storage is used but never freed, owned storage comes
 * from allocate and is freed on release, and count and write position advance together by one
 * stride for each claimed vertex.
 */
#include "render/VertexListBase.h"

#include <new>

namespace JX {

VertexListBase::VertexListBase(void* storage, unsigned capacity)
    : data_(static_cast<unsigned char*>(storage))
    , capacity_(storage != nullptr ? capacity : 0)
    , borrowed_(storage != nullptr)
{
}

VertexListBase::~VertexListBase()
{
    releaseStorage();
}

void VertexListBase::clear()
{
    count_ = 0;
    writePosition_ = 0;
}

void VertexListBase::draw() const
{
    RAL::drawArrays(primitive_, 0, static_cast<int>(count_));
}

bool VertexListBase::allocate(unsigned n, size_t stride)
{
    releaseStorage();
    // Lent storage is dropped rather than freed, and the new block is owned from now on.
    data_ = n > 0 ? new (std::nothrow) unsigned char[n * stride] : nullptr;
    capacity_ = data_ != nullptr ? n : 0;
    // Vertices beyond the new room no longer exist.
    if (count_ > capacity_) {
        // Example: 50 vertices with room reserved for 20 keep 20, and the write position becomes
        // 20 × stride.
        count_ = capacity_;
        writePosition_ = capacity_ * stride;
    }
    return data_ != nullptr || n == 0;
}

unsigned char* VertexListBase::vertexAt(unsigned index, size_t stride) const
{
    return index < capacity_ ? data_ + index * stride : nullptr;
}

unsigned char* VertexListBase::nextVertex(size_t stride)
{
    unsigned char* vertex = vertexAt(count_, stride);
    if (vertex != nullptr) {
        ++count_;
        writePosition_ += stride;
    }
    return vertex;
}

void VertexListBase::releaseStorage()
{
    if (!borrowed_)
        delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
    borrowed_ = false;
}

} // namespace JX
