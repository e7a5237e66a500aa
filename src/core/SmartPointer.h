// SmartPointer<T>: holds one reference to a RefCounting object.
// Owned by value; user-interface thread only.
#pragma once

#include "core/RefCounting.h"

#include <utility>

namespace JX {

template <typename T>
class SmartPointer {
public:
    SmartPointer() = default;
    // RefCounting starts at 1 and this constructor adds another reference, so wrapping a fresh
    // object leaves a count of 2; the creator still has to release its own reference.
    SmartPointer(T* object) : object_(object) // NOLINT: implicit, like a raw pointer
    {
        if (object_)
            object_->addRef();
    }
    SmartPointer(const SmartPointer& other) : SmartPointer(other.object_) {}
    SmartPointer(SmartPointer&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~SmartPointer() { reset(); }

    SmartPointer& operator=(T* object)
    {
        // Assigning the held object again returns early, because calling reset first could delete
        // an object whose only reference is this one before it is taken again.
        if (object == object_)
            return *this;
        reset();
        object_ = object;
        if (object_)
            object_->addRef();
        return *this;
    }
    SmartPointer& operator=(const SmartPointer& other) { return *this = other.object_; }
    SmartPointer& operator=(SmartPointer&& other) noexcept
    {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    void reset()
    {
        if (object_)
            std::exchange(object_, nullptr)->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    bool isSet() const { return object_ != nullptr; }
    explicit operator bool() const { return isSet(); }

private:
    T* object_ = nullptr;
};

} // namespace JX
