// AllocationCounter: counts the program's operator new calls so a test can show that a
// steady-state frame allocates nothing. Not available under AddressSanitizer, which keeps its
// own allocator. Test thread only.
#pragma once

#include <cstddef>

bool allocationsAreCounted();
size_t allocationCount();
