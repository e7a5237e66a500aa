// GlyphTable: the glyph records of a font's characters above 127, created on
// first use. 256 buckets, chosen by the last byte of a character's UTF-8
// sequence and searched linearly by code point. Owned by its Font; main thread only.
#pragma once

#include "core/Array.h"
#include "render/Glyph_TextGL.h"

#include <cstdint>
#include <memory>

namespace JX {

class GlyphTable {
public:
    static constexpr int bucketCount = 256;

    // The record of the code point, or null.
    const Glyph_TextGL* find(uint32_t codePoint, uint8_t lastByte) const;
    // Stores a copy of the record in the bucket; null when memory ran out.
    const Glyph_TextGL* add(const Glyph_TextGL& glyph, uint8_t lastByte);
    // Calls visit for every record (to delete their textures before clearing).
    template <typename Visit> void forEach(Visit visit)
    {
        if (!buckets_)
            return;
        for (int i = 0; i < bucketCount; ++i)
            for (Glyph_TextGL* glyph : buckets_[i])
                visit(*glyph);
    }
    size_t count() const;
    // Drops every record and the buckets.
    void clear() { buckets_.reset(); }

private:
    using Bucket = Array<Glyph_TextGL*, DeletePolicy_Delete>;
    std::unique_ptr<Bucket[]> buckets_;
};

} // namespace JX
