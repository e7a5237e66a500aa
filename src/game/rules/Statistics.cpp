/*
 * Keeps the cash history in one block from the malloc-based allocation policy. add grows the block
 * through reserve by capacity_step samples when it is full, and the destructor frees it.
 */
#include "game/rules/Statistics.h"

#include "core/AllocPolicy.h"

namespace Tolvik {

namespace {

using SampleAlloc = JX::AllocPolicy_Malloc<Statistics_Sample, Statistics::capacity_step>;

} // namespace

Statistics::~Statistics()
{
    SampleAlloc::free(samples_);
}

bool Statistics::reserve(size_t capacity)
{
    if (capacity <= capacity_)
        return true;
    // samples_ and capacity_ are replaced only after the reallocation succeeded, so a failure
    // leaves them as they were.
    Statistics_Sample* grown = SampleAlloc::reallocate(samples_, capacity);
    if (!grown)
        return false;
    samples_ = grown;
    capacity_ = capacity;
    return true;
}

bool Statistics::add(int64_t cash, int32_t time)
{
    // With 1024 samples in 1024 slots, reserve(2048) runs first. If it fails, nothing is appended.
    if (count_ == capacity_ && !reserve(capacity_ + capacity_step))
        return false;
    samples_[count_++] = Statistics_Sample {cash, time};
    return true;
}

} // namespace Tolvik
