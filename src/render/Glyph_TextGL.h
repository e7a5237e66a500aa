// Glyph_TextGL: the drawing record of one character of a font: its texture
// and texture rectangle, its quad size and offsets and its advance, all at
// drawing scale. Owned by its Font; main thread only.
#pragma once

#include <cstdint>

namespace JX {

struct Glyph_TextGL {
    unsigned texture = 0; // the font's atlas for ASCII characters
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    float width = 0, height = 0;
    float xOffset = 0;
    float yOffset = 0; // down from the top of the pen's line
    float advance = 0;
    int leftBearing = 0; // raw bitmap left bearing
    int rsbDelta = 0; // raw hinting delta, kept for completeness
    uint32_t codePoint = 0;
    uint32_t glyphIndex = 0; // the font file's glyph index, for kerning
};

} // namespace JX
