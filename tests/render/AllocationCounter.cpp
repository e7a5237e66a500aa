/*
 * Replaces the global operator new forms with versions that count each call in one file-scope
 * counter and allocate with malloc, so a test can compare allocationCount() before and after a
 * frame. Under AddressSanitizer nothing is replaced: allocationsAreCounted() reports false and
 * allocationCount() stays 0.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOLVIK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVIK_TEST_ASAN 1
#endif
#endif

#ifdef TOLVIK_TEST_ASAN

bool allocationsAreCounted()
{
    return false;
}

size_t allocationCount()
{
    return 0;
}

#else

namespace {

size_t counted = 0;

void* countedAllocation(size_t size)
{
    ++counted;
    // A zero-byte request still gets a distinct block, as operator new must return one.
    return std::malloc(size != 0 ? size : 1);
}

} // namespace

bool allocationsAreCounted()
{
    return true;
}

size_t allocationCount()
{
    return counted;
}

// The library's operator delete frees with free(), so malloc-backed replacements pair with it.
void* operator new(size_t size)
{
    void* block = countedAllocation(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* operator new[](size_t size)
{
    // The array form goes through the counted scalar form, so each array allocation adds one to
    // the count.
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

#endif
