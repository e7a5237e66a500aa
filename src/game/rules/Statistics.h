// Statistics: the cash history of one game mode, one sample per hand (the
// cash and when it was taken), growing in steps of 1024 samples. Owned by
// AllStatistics; user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tolvik {

struct Statistics_Sample {
    int64_t cash;
    // Seconds since 1970.
    int32_t time;
};

class Statistics {
public:
    static constexpr size_t capacity_step = 1024;

    Statistics() = default;
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;
    ~Statistics();

    // Appends a sample; false when memory ran out.
    bool add(int64_t cash, int32_t time);
    // Empties the history (the memory is kept).
    void clear() { count_ = 0; }
    // Makes room for at least capacity samples; false when memory ran out.
    bool reserve(size_t capacity);

    size_t count() const { return count_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }
    // No bounds check: callers stay below count().
    const Statistics_Sample& operator[](size_t index) const { return samples_[index]; }
    const Statistics_Sample* begin() const { return samples_; }
    const Statistics_Sample* end() const { return samples_ + count_; }

private:
    Statistics_Sample* samples_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

} // namespace Tolvik
