// Paints one glyph's coverage bitmap into a font texture: as alpha texels, or
// as RGBA texels with a vertical colour gradient and an optional drop shadow
// baked in. Pure functions over caller-owned buffers; any thread.
#pragma once

#include <cstdint>

namespace JX {

struct GlyphStyle {
    uint8_t colour[4] = {0, 0, 0, 0};
    uint8_t endColour[4] = {0, 0, 0, 0}; // the gradient's bottom row
    uint8_t shadow[4] = {0, 0, 0, 0}; // its alpha is the shadow strength
    bool colourMode = false; // RGBA texels; otherwise one alpha byte per texel

    bool hasShadow() const { return shadow[3] != 0; }
    int bytesPerTexel() const { return colourMode ? 4 : 1; }
};

// An 8-bit coverage bitmap; a negative pitch means rows are stored bottom-up.
struct GlyphBitmap {
    const uint8_t* buffer = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;

    const uint8_t* row(int r) const
    {
        return pitch >= 0 ? buffer + r * pitch : buffer + (rows - 1 - r) * -pitch;
    }
};

// A texture being filled: width × height texels of style.bytesPerTexel() bytes.
struct GlyphCanvas {
    uint8_t* texels = nullptr;
    int width = 0;
    int height = 0;
};

// The cell a bitmap takes: its size, plus 2 in both directions for the shadow.
int glyphCellWidth(const GlyphBitmap& bitmap, const GlyphStyle& style);
int glyphCellHeight(const GlyphBitmap& bitmap, const GlyphStyle& style);

// Paints the bitmap's cell with its top-left at (x, y); the cell must lie inside the canvas.
void paintGlyph(const GlyphBitmap& bitmap, const GlyphStyle& style, GlyphCanvas& canvas, int x, int y);

} // namespace JX
