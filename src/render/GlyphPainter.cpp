/*
 * Writes a glyph's 8-bit coverage into a font texture. Alpha canvases get the coverage rows copied
 * as they are. RGBA canvases first get a shadow two texels down and right, then the glyph blended
 * over it with a top-to-bottom colour gradient. The cell size functions add the shadow's 2 texels,
 * so callers reserve room for it before painting.
 */
#include "render/GlyphPainter.h"

#include <algorithm>
#include <cstring>

namespace JX {

namespace {

// The row-major offset, with bytesPerTexel bytes per texel, is computed in size_t rather than int.
uint8_t* texelAt(GlyphCanvas& canvas, int bytesPerTexel, int x, int y)
{
    return canvas.texels + (size_t(y) * size_t(canvas.width) + size_t(x)) * size_t(bytesPerTexel);
}

void paintShadow(const GlyphBitmap& bitmap, const GlyphStyle& style, GlyphCanvas& canvas, int x, int y)
{
    for (int r = 0; r < bitmap.rows; ++r) {
        const uint8_t* coverage = bitmap.row(r);
        for (int column = 0; column < bitmap.width; ++column) {
            const unsigned c = coverage[column];
            if (c == 0)
                continue;
            // Shadow texels are written outright, not blended, because the glyph painted
            // afterwards covers them. Their alpha is the shadow strength scaled by coverage:
            // strength 200 at coverage 255 gives (200*255)>>8 = 199.
            uint8_t* texel = texelAt(canvas, 4, x + 2 + column, y + 2 + r);
            texel[0] = style.shadow[0];
            texel[1] = style.shadow[1];
            texel[2] = style.shadow[2];
            texel[3] = uint8_t((style.shadow[3] * c) >> 8);
        }
    }
}

// The gradient colour of bitmap row r: the top row takes the colour, the bottom row the end colour.
void rowColour(const GlyphStyle& style, int r, int rows, uint8_t out[3])
{
    // With 5 rows, row 2 gets t = 0.5, halfway from colour to endColour; a single-row bitmap takes
    // colour alone.
    const float t = rows > 1 ? float(r) / float(rows - 1) : 0.0f;
    for (int channel = 0; channel < 3; ++channel) {
        const float start = style.colour[channel];
        out[channel] = uint8_t(start + (float(style.endColour[channel]) - start) * t);
    }
}

void blendTexel(uint8_t* texel, const uint8_t colour[3], unsigned c)
{
    uint32_t existing;
    std::memcpy(&existing, texel, 4);
    // An all-zero texel, such as untouched canvas or shadow-free space, takes the colour and the
    // coverage as its alpha directly.
    if (existing == 0) {
        std::memcpy(texel, colour, 3);
        texel[3] = uint8_t(c);
        return;
    }
    // Otherwise the colour is mixed in by coverage and alpha keeps the larger value. For example,
    // existing red 200 under colour 0 at coverage 128 gives (200*127)>>8 = 99.
    for (int channel = 0; channel < 3; ++channel)
        texel[channel] = uint8_t((texel[channel] * (255 - c) + colour[channel] * c) >> 8);
    texel[3] = uint8_t(std::max<unsigned>(texel[3], c));
}

void paintColour(const GlyphBitmap& bitmap, const GlyphStyle& style, GlyphCanvas& canvas, int x, int y)
{
    // The shadow goes first so that the glyph's own texels blend over it.
    if (style.hasShadow())
        paintShadow(bitmap, style, canvas, x, y);
    for (int r = 0; r < bitmap.rows; ++r) {
        uint8_t colour[3];
        rowColour(style, r, bitmap.rows, colour);
        const uint8_t* coverage = bitmap.row(r);
        for (int column = 0; column < bitmap.width; ++column)
            if (coverage[column] > 0)
                blendTexel(texelAt(canvas, 4, x + column, y + r), colour, coverage[column]);
    }
}

// Alpha texels take the coverage as it is; there is no room for a shadow in one byte.
void paintAlpha(const GlyphBitmap& bitmap, GlyphCanvas& canvas, int x, int y)
{
    // Whole rows are copied at once; row() resolves a negative pitch, so the source is always read
    // top row first.
    for (int r = 0; r < bitmap.rows; ++r)
        std::memcpy(texelAt(canvas, 1, x, y + r), bitmap.row(r), size_t(bitmap.width));
}

} // namespace

int glyphCellWidth(const GlyphBitmap& bitmap, const GlyphStyle& style)
{
    return bitmap.width + (style.hasShadow() ? 2 : 0);
}

int glyphCellHeight(const GlyphBitmap& bitmap, const GlyphStyle& style)
{
    return bitmap.rows + (style.hasShadow() ? 2 : 0);
}

void paintGlyph(const GlyphBitmap& bitmap, const GlyphStyle& style, GlyphCanvas& canvas, int x, int y)
{
    if (style.colourMode)
        paintColour(bitmap, style, canvas, x, y);
    else
        paintAlpha(bitmap, canvas, x, y);
}

} // namespace JX
