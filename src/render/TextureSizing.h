// The size changes a picture goes through on its way to the graphics card:
// the optional integer upscale, padding to powers of two (or a square) for
// hardware that needs it, the integer downscale of large pictures, and last its
// mipmap levels. Pure functions over images; any thread.
#pragma once

#include "render/Image.h"
#include "render/MipChain.h"

namespace JX {

struct TexturePadding {
    bool padded = false;
    // Texture-coordinate scale that maps 0..1 of the picture onto its padded texture.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// What a texture needs of its picture after the upscale (and a manipulator).
struct TextureShape {
    bool powerOfTwoNeeded = false;
    bool squareNeeded = false;
    int downscaleDivisor = 1;
    bool mipmaps = false;
    // With mipmaps, the finest levels left out of the picture (a small window never samples
    // them; see DetailLevels): its levels start at that one, and the finer ones are not kept.
    int leaveOut = 0;

    bool operator==(const TextureShape&) const = default;
};

// A picture ready for upload: the padding it got and its levels (one without mipmaps).
struct PreparedPicture {
    TexturePadding padding;
    MipChain levels;
    // The picture's mipmap level the levels start at (0 unless levels were left out).
    int level = 0;

    bool empty() const { return levels.empty(); }
};

// Whether a width × height picture must be padded before upload.
bool needsPadding(int width, int height, bool powerOfTwoNeeded, bool squareNeeded);
// Powers of two of each side; when square is needed both take the larger.
void paddedSize(int width, int height, bool squareNeeded, int& paddedWidth, int& paddedHeight);
// Pads the image in place when needed (transparent black around the top-left
// original). False when the padded copy could not be made; the image is then unchanged.
bool padImage(Image& image, bool powerOfTwoNeeded, bool squareNeeded, TexturePadding& padding);
// Multiplies both sides by the factor (> 1) by pixel repetition. False when the result is too large.
bool upscaleImage(Image& image, int factor);
// A decoded picture made ready for upload: its colours premultiplied by alpha when asked,
// then upscaled by the factor. False as upscaleImage.
bool prepareImage(Image& image, bool premultiply, int upscaleFactor);
// Pads, downscales and cuts the image into levels as the shape asks, taking its pixels. False
// when memory ran out.
bool shapePicture(Image& image, const TextureShape& shape, PreparedPicture& picture);
// Box-averages into width / divisor × height / divisor when the divisor is
// above 1 and both sides are at least 128. False when no smaller copy is made.
bool downscaleImage(const Image& image, int divisor, Image& smaller);

} // namespace JX
