// Array: growable array of pointers whose delete policy says what clearing
// does to the elements (destroy, release a reference, or leave alone).
// Grows by 32 slots at a time. Owns its slots; single-threaded.
#pragma once

#include "core/AllocPolicy.h"

#include <cstddef>
#include <utility>

namespace JX {

struct DeletePolicy_Delete {
    template <typename T>
    static void destroy(T* element) { delete element; }
};

struct DeletePolicy_Release {
    template <typename T>
    static void destroy(T* element)
    {
        if (element)
            element->release();
    }
};

struct DeletePolicy_NoDelete {
    template <typename T>
    static void destroy(T*) {}
};

// The only uniqueness policy: appending never checks for duplicates.
struct UniquePolicy_UniqueDontCare {};

template <typename P, typename DeletePolicy, typename UniquePolicy = UniquePolicy_UniqueDontCare,
          typename Alloc = AllocPolicy_Malloc<P, 32>>
class Array;

template <typename T, typename DeletePolicy, typename UniquePolicy, typename Alloc>
class Array<T*, DeletePolicy, UniquePolicy, Alloc> {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    Array(Array&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
          count_(std::exchange(other.count_, 0))
    {
    }
    Array& operator=(Array&& other) noexcept
    {
        if (this != &other) {
            clear();
            items_ = std::exchange(other.items_, nullptr);
            capacity_ = std::exchange(other.capacity_, 0);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ~Array() { clear(); }

    // Appends an element; returns the new count, or 0 when the slots could not grow.
    size_t append(T* element)
    {
        if (count_ == capacity_) {
            T** grown = Alloc::reallocate(items_, capacity_ + Alloc::step);
            if (!grown)
                return 0;
            items_ = grown;
            capacity_ += Alloc::step;
        }
        items_[count_++] = element;
        return count_;
    }

    size_t count() const { return count_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }
    // No bounds check: callers stay below count().
    T* operator[](size_t index) const { return items_[index]; }
    T* at(size_t index) const { return items_[index]; }
    T* last() const { return count_ ? items_[count_ - 1] : nullptr; }

    T** begin() const { return items_; }
    T** end() const { return items_ + count_; }

    // Removes and returns the last element without applying the delete policy.
    T* popLast() { return count_ ? items_[--count_] : nullptr; }

    // Removes one slot, shifting the rest down; the element is not destroyed.
    void removeAt(size_t index)
    {
        if (index >= count_)
            return;
        for (size_t i = index + 1; i < count_; ++i)
            items_[i - 1] = items_[i];
        --count_;
    }

    // Applies the delete policy from the last element to the first and frees the slots.
    void clear()
    {
        clearKeepSlots();
        Alloc::free(items_);
        items_ = nullptr;
        capacity_ = 0;
    }

    // As clear, but keeps the slot memory for reuse.
    void clearKeepSlots()
    {
        while (count_ > 0)
            DeletePolicy::destroy(items_[--count_]);
    }

private:
    T** items_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
};

} // namespace JX
