// Allocation policy of the engine's containers: malloc-family storage that
// grows in fixed steps and reports failure instead of throwing.
// Owned by the container that holds it; single-threaded.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace JX {

template <typename T, size_t Step>
struct AllocPolicy_Malloc {
    static constexpr size_t step = Step;

    // Resizes a block to hold count elements; null on failure, leaving the old block intact.
    static T* reallocate(T* block, size_t count) { return static_cast<T*>(std::realloc(block, count * sizeof(T))); }
    static void free(T* block) { std::free(block); }
};

} // namespace JX
