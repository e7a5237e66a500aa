// Appending to a TString that is built up piece by piece. The string's own
// growth rule adds only 32 bytes at a time, which makes long texts built from
// many small pieces reallocate (and copy) over and over; these helpers grow
// the buffer geometrically instead. Free functions; any thread.
#pragma once

#include "core/TString.h"

#include <cstddef>

namespace JX {

inline void appendGrowing(TString& out, const char* bytes, size_t n)
{
    const size_t needed = out.length() + n;
    if (needed >= out.capacity())
        out.reserve(needed > 2 * out.capacity() ? needed : 2 * out.capacity());
    out.append(bytes, n);
}

inline void appendGrowing(TString& out, char c)
{
    appendGrowing(out, &c, 1);
}

} // namespace JX
