/*
 * Stores heap copies of glyph records in 256 buckets indexed by a caller-given byte. The bucket
 * array is allocated on the first add, and each lookup scans only one bucket by code point.
 */
#include "render/GlyphTable.h"

#include <new>

namespace JX {

const Glyph_TextGL* GlyphTable::find(uint32_t codePoint, uint8_t lastByte) const
{
    if (!buckets_)
        return nullptr;
    for (const Glyph_TextGL* glyph : buckets_[lastByte])
        if (glyph->codePoint == codePoint)
            return glyph;
    return nullptr;
}

const Glyph_TextGL* GlyphTable::add(const Glyph_TextGL& glyph, uint8_t lastByte)
{
    if (!buckets_)
        buckets_.reset(new (std::nothrow) Bucket[bucketCount]);
    if (!buckets_)
        return nullptr;
    Glyph_TextGL* stored = new (std::nothrow) Glyph_TextGL(glyph);
    if (!stored)
        return nullptr;
    // An append returning 0 is treated as failure, so the copy is deleted here rather than left
    // unowned.
    if (buckets_[lastByte].append(stored) == 0) {
        delete stored;
        return nullptr;
    }
    return stored;
}

size_t GlyphTable::count() const
{
    size_t total = 0;
    if (buckets_)
        for (int i = 0; i < bucketCount; ++i)
            total += buckets_[i].count();
    return total;
}

} // namespace JX
