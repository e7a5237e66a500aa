// IndexList: an owned array of vertex indices (triangle lists for meshes) that the owner
// allocates once and fills. Owned by its creator; main thread only.
#pragma once

#include <new>

namespace JX {

template <typename Index> class IndexList {
public:
    IndexList() = default;
    ~IndexList() { delete[] indices_; }
    IndexList(const IndexList&) = delete;
    IndexList& operator=(const IndexList&) = delete;

    // Replaces the array by room for n entries (contents undefined) and sets count to 0.
    // False, with no array left, when the allocation failed.
    bool allocate(unsigned n)
    {
        delete[] indices_;
        indices_ = n > 0 ? new (std::nothrow) Index[n] : nullptr;
        capacity_ = indices_ != nullptr ? n : 0;
        count_ = 0;
        return indices_ != nullptr || n == 0;
    }

    Index* indices() { return indices_; }
    const Index* indices() const { return indices_; }
    unsigned count() const { return count_; }
    unsigned capacity() const { return capacity_; }
    // The number of entries the owner wrote; never more than the room.
    void setCount(unsigned count) { count_ = count < capacity_ ? count : capacity_; }

private:
    Index* indices_ = nullptr;
    unsigned count_ = 0;
    unsigned capacity_ = 0;
};

} // namespace JX
