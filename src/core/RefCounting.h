// RefCounting: intrusive reference count of shared engine objects (textures,
// fonts, sounds, songs, models, effects). The creator holds the first
// reference; the object destroys itself when the last one is released.
// Counts are plain integers: user-interface thread only.
#pragma once

namespace JX {

class RefCounting {
public:
    RefCounting() = default;
    RefCounting(const RefCounting&) = delete;
    RefCounting& operator=(const RefCounting&) = delete;
    virtual ~RefCounting() = default;

    void addRef() { ++count_; }
    void release()
    {
        if (--count_ < 1)
            delete this;
    }
    int refCount() const { return count_; }

private:
    int count_ = 1;
};

} // namespace JX
