// HashIndex: finds the position of an entry in a caller's array by its 32-bit name hash in
// constant time, so stores that look names up while reading large files stay linear.
// Open addressing over a power-of-two table; entries are only added. Owned by its store;
// single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace JX {

class HashIndex {
public:
    static constexpr size_t notFound = static_cast<size_t>(-1);

    HashIndex() = default;
    HashIndex(const HashIndex&) = delete;
    HashIndex& operator=(const HashIndex&) = delete;
    ~HashIndex() { std::free(slots_); }

    // The position stored for the hash; notFound when there is none.
    size_t find(uint32_t hash) const
    {
        if (!slots_)
            return notFound;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].position == notFound)
                return notFound;
            if (slots_[i].hash == hash)
                return slots_[i].position;
        }
    }

    // Stores the position for a hash not yet in the index; false when memory ran out.
    bool add(uint32_t hash, size_t position)
    {
        if ((count_ + 1) * 2 > capacity() && !grow())
            return false;
        place(hash, position);
        ++count_;
        return true;
    }

    size_t count() const { return count_; }

private:
    struct Slot {
        uint32_t hash;
        size_t position;
    };

    size_t capacity() const { return slots_ ? mask_ + 1 : 0; }

    void place(uint32_t hash, size_t position)
    {
        size_t i = hash & mask_;
        while (slots_[i].position != notFound)
            i = (i + 1) & mask_;
        slots_[i] = Slot {hash, position};
    }

    bool grow()
    {
        const size_t newCapacity = capacity() ? capacity() * 2 : 16;
        Slot* fresh = static_cast<Slot*>(std::malloc(newCapacity * sizeof(Slot)));
        if (!fresh)
            return false;
        for (size_t i = 0; i < newCapacity; ++i)
            fresh[i] = Slot {0, notFound};
        Slot* old = std::exchange(slots_, fresh);
        const size_t oldCapacity = old ? mask_ + 1 : 0;
        mask_ = newCapacity - 1;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].position != notFound)
                place(old[i].hash, old[i].position);
        std::free(old);
        return true;
    }

    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t count_ = 0;
};

} // namespace JX
