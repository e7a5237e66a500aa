// DetailLevels: how many of a mipmapped picture's finest levels the window never samples, so
// that its texture need not hold them, and whether one draw wants a level a texture has left
// out. Pictures are made for a 1920 × 1080 window; a picture declares the largest scale it is
// drawn at there (res.xml "largest_scale"), which holds for every draw of it, so the smallest
// texels per pixel of its draws follow from the window's size alone. Pure; any thread.
#pragma once

namespace JX {

class DetailLevels {
public:
    static constexpr int madeForWidth = 1920;
    static constexpr int madeForHeight = 1080;
    // No picture leaves out more than this many levels, however small the window.
    static constexpr int maxDropped = 4;
    // Draws whose edges round a hair below a power of two of texels per pixel give the finer
    // level a weight of about a thousandth (under a tenth of a colour step): they count as
    // drawn at the power of two.
    static constexpr float roundingTolerance = 1.001f;

    // How OpenGL picks the levels of a minified draw.
    enum class Sampling {
        Blended, // trilinear: the two levels around the level of detail, weighted
        Nearest, // one level, the nearest to the level of detail
    };

    // The levels a width × height picture may leave out on a window whose area fitted to the
    // design is fittedWidth × fittedHeight pixels (times the pixel scale), when no draw shows it
    // larger than largestScale × its made size; fewer when a side is not divisible by their
    // power of two, 0 when no scale is declared or the window is empty.
    static int droppable(
        int fittedWidth, int fittedHeight, float largestScale, Sampling sampling, int width, int height);
    // True when a draw at that many texels per pixel of the finest level samples a level finer
    // than firstLevel.
    static bool wantsDropped(float texelsPerPixel, int firstLevel, Sampling sampling);
};

} // namespace JX
