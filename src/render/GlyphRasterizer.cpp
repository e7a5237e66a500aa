/*
 * Turns one character of a FreeType face into a gray coverage bitmap. Once the caller has placed
 * its cell in an atlas, it also becomes a Glyph_TextGL with texture coordinates and metrics scaled
 * by k. render checks the bitmap's format, size and pitch before exposing it. The exposed bitmap
 * points into the FreeType glyph, which lives until the destructor frees it.
 */
#include "render/GlyphRasterizer.h"

namespace JX {

namespace {

// No glyph of a font we draw comes near this; a bigger one means a damaged file.
constexpr int maxGlyphSide = 2048;

} // namespace

Glyph_TextGL zeroGlyph(uint32_t codePoint)
{
    Glyph_TextGL glyph;
    glyph.codePoint = codePoint;
    return glyph;
}

RenderedGlyph::~RenderedGlyph()
{
    if (glyph_)
        FT_Done_Glyph(glyph_);
}

bool RenderedGlyph::render(FT_Face face, uint32_t codePoint)
{
    codePoint_ = codePoint;
    glyphIndex_ = FT_Get_Char_Index(face, codePoint);
    // Once FT_Get_Glyph sets glyph_, the destructor frees it even when a later step returns false.
    if (FT_Load_Glyph(face, glyphIndex_, FT_LOAD_RENDER) != 0 || FT_Get_Glyph(face->glyph, &glyph_) != 0)
        return false;
    advance_ = face->glyph->advance.x;
    rsbDelta_ = face->glyph->rsb_delta;
    // The last argument 1 makes FreeType destroy the glyph it replaces, so glyph_ then holds only
    // the bitmap glyph.
    if (FT_Glyph_To_Bitmap(&glyph_, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
        return false;
    const FT_BitmapGlyph rendered = reinterpret_cast<FT_BitmapGlyph>(glyph_);
    const FT_Bitmap& bitmap = rendered->bitmap;
    // An empty bitmap, such as a space, passes with zero size and any buffer. A non-empty one must
    // be 8-bit gray, have a buffer, and have a pitch at least its width.
    const bool blank = bitmap.width == 0 || bitmap.rows == 0;
    if (!blank && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer))
        return false;
    if (bitmap.width > unsigned(maxGlyphSide) || bitmap.rows > unsigned(maxGlyphSide)
        || unsigned(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch) < (blank ? 0 : bitmap.width))
        return false;
    bitmap_.buffer = bitmap.buffer;
    bitmap_.width = blank ? 0 : int(bitmap.width);
    bitmap_.rows = blank ? 0 : int(bitmap.rows);
    bitmap_.pitch = bitmap.pitch;
    left_ = rendered->left;
    top_ = rendered->top;
    return true;
}

Glyph_TextGL RenderedGlyph::describe(
    const GlyphStyle& style, int size, float k, int x, int y, int canvasWidth, int canvasHeight) const
{
    const int cellWidth = glyphCellWidth(bitmap_, style), cellHeight = glyphCellHeight(bitmap_, style);
    Glyph_TextGL glyph;
    glyph.s0 = float(x) / float(canvasWidth);
    glyph.t0 = float(y) / float(canvasHeight);
    glyph.s1 = float(x + cellWidth) / float(canvasWidth);
    glyph.t1 = float(y + cellHeight) / float(canvasHeight);
    glyph.width = float(cellWidth) * k;
    glyph.height = float(cellHeight) * k;
    glyph.xOffset = float(left_) * k;
    // This is measured from the top of a size-pixel line down to the bitmap's top row: size 16 and
    // top 12 give 3 texels before scaling.
    glyph.yOffset = float(size - top_ - 1) * k;
    // The advance is 26.6 fixed point, so 640 / 64 = 10 pixels before scaling by k.
    glyph.advance = float(advance_) / 64.0f * k;
    glyph.leftBearing = left_;
    glyph.rsbDelta = int(rsbDelta_);
    glyph.codePoint = codePoint_;
    glyph.glyphIndex = glyphIndex_;
    return glyph;
}

} // namespace JX
