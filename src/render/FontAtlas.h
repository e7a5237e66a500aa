// FontAtlas: the texels and glyph records of a font's 96 printable ASCII
// characters (codes 32 to 127), laid out row by row in one texture whose
// height doubles until every glyph fits. Built by Font::load and uploaded
// there; main thread only (FreeType face).
#pragma once

#include "render/GlyphPainter.h"
#include "render/Glyph_TextGL.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>

namespace JX {

struct FontAtlas {
    static constexpr int firstCode = 32;
    static constexpr int glyphCount = 96;
    static constexpr int maxSide = 2048;
    // Growth stops here: a font whose glyphs need more is not one we can draw.
    static constexpr int maxHeight = 8192;
    // Free texels between neighbouring cells, so filtering never mixes glyphs.
    static constexpr int cellGap = 4;

    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> texels; // width × height × 4 bytes; alpha mode uses the first width × height
    Glyph_TextGL glyphs[glyphCount];

    // The starting side for a nominal size: the next power of two of 10 × size.
    static int startSide(int size);

    // Renders the glyphs at the face's pixel size and places them. False when
    // the start side is above maxSide, the height would pass maxHeight, or memory ran out.
    bool build(FT_Face face, const GlyphStyle& style, int size, float k);

private:
    // One pass over all glyphs at the current size; false when one did not fit.
    bool place(FT_Face face, const GlyphStyle& style, int size, float k);
};

} // namespace JX
