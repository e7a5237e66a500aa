// FontFile: the bytes of a font file, shared by every font loaded from the same bytes (the
// title and button fonts are one file at two sizes), since FreeType reads a face from memory
// for the face's whole life. A copy lives while a font holds it. Main thread only.
#pragma once

#include "core/TString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

class FontFile {
public:
    using Bytes = std::shared_ptr<const TString>;

    // The copy of these bytes that a font already holds, or else a new one; null when memory ran out.
    static Bytes share(const uint8_t* bytes, size_t size);
};

} // namespace JX
