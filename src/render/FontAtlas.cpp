/*
 * Packs the rendered glyphs of the atlas range into one zeroed RGBA texel block, left to right in
 * rows. It keeps the width and doubles the height until every glyph fits or maxHeight would be
 * passed. Each placed glyph's record gets its cell's place.
 */
#include "render/FontAtlas.h"

#include "render/GlyphRasterizer.h"
#include "render/PowerOfTwo.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace JX {

int FontAtlas::startSide(int size)
{
    // For 96 glyphs: the square root, 9.8, plus 1 gives 10 cells per row; at size 18 that is 180,
    // rounded up to 256.
    const int cellsPerRow = int(std::sqrt(float(glyphCount)) + 1.0f);
    return int(nextPowerOfTwo(uint32_t(std::max(1, cellsPerRow * size))));
}

bool FontAtlas::build(FT_Face face, const GlyphStyle& style, int size, float k)
{
    if (size <= 0)
        return false;
    width = height = startSide(size);
    if (width > maxSide)
        return false;
    for (;;) {
        texels.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]());
        if (!texels)
            return false;
        if (place(face, style, size, k))
            return true;
        texels.reset();
        if (height * 2 > maxHeight)
            return false;
        height *= 2;
    }
}

bool FontAtlas::place(FT_Face face, const GlyphStyle& style, int size, float k)
{
    GlyphCanvas canvas {texels.get(), width, height};
    int x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < glyphCount; ++i) {
        const uint32_t code = uint32_t(firstCode + i);
        RenderedGlyph rendered;
        if (!rendered.render(face, code)) {
            glyphs[i] = zeroGlyph(code);
            continue;
        }
        const int cellWidth = glyphCellWidth(rendered.bitmap(), style);
        const int cellHeight = glyphCellHeight(rendered.bitmap(), style);
        // A cell must end short of the right edge; one that still does not fit on a new row, or
        // that runs past the bottom, fails this height.
        if (x + cellWidth >= width) {
            x = 0;
            y += rowHeight + cellGap;
            rowHeight = 0;
        }
        if (x + cellWidth >= width || y + cellHeight >= height)
            return false;
        paintGlyph(rendered.bitmap(), style, canvas, x, y);
        glyphs[i] = rendered.describe(style, size, k, x, y, width, height);
        x += cellWidth + cellGap;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    return true;
}

} // namespace JX
