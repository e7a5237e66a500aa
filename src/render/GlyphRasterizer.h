// RenderedGlyph: one character rendered by FreeType to an 8-bit coverage
// bitmap, with the metrics that fill its Glyph_TextGL once the glyph has a
// place in a texture. Stack object; main thread only (the face is shared).
#pragma once

#include "render/GlyphPainter.h"
#include "render/Glyph_TextGL.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

namespace JX {

// The record of a character FreeType could not produce: zero except its code point.
Glyph_TextGL zeroGlyph(uint32_t codePoint);

class RenderedGlyph {
public:
    RenderedGlyph() = default;
    RenderedGlyph(const RenderedGlyph&) = delete;
    RenderedGlyph& operator=(const RenderedGlyph&) = delete;
    ~RenderedGlyph();

    // Renders the character at the face's pixel size; false when FreeType cannot produce it.
    bool render(FT_Face face, uint32_t codePoint);

    const GlyphBitmap& bitmap() const { return bitmap_; }

    // The record of this glyph drawn at scale k, its cell placed at (x, y) of a
    // canvas of canvasWidth × canvasHeight texels. size is the font's nominal pixel size.
    Glyph_TextGL describe(
        const GlyphStyle& style, int size, float k, int x, int y, int canvasWidth, int canvasHeight) const;

private:
    FT_Glyph glyph_ = nullptr;
    GlyphBitmap bitmap_;
    uint32_t codePoint_ = 0;
    uint32_t glyphIndex_ = 0;
    int left_ = 0;
    int top_ = 0;
    long advance_ = 0; // 26.6 fixed point
    long rsbDelta_ = 0;
};

} // namespace JX
