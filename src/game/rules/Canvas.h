// Canvas: a raster of 32-bit pixels (0xAARRGGBB) in memory that the statistics
// chart is drawn into before it becomes a texture. Owns its pixels; plain
// value owned by whoever draws; user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tolvik {

class Canvas {
public:
    // Replaces the pixels when the size changes (contents undefined until filled).
    // False, leaving an empty canvas, when memory ran out; negative sizes count as 0.
    bool resize(int width, int height);
    void fill(uint32_t colour);
    // Draws a straight line with both end pixels; an end outside the canvas is
    // clipped, and nothing is drawn when both ends are outside.
    void line(int x0, int y0, int x1, int y1, uint32_t colour);
    void rectangle_outline(int x0, int y0, int x1, int y1, uint32_t colour);

    int width() const { return width_; }
    int height() const { return height_; }
    size_t pixel_count() const { return pixel_count_; }
    const uint32_t* pixels() const { return pixels_.get(); }
    // The pixel at (x, y); 0 outside the canvas.
    uint32_t pixel(int x, int y) const;

private:
    std::unique_ptr<uint32_t[]> pixels_;
    int width_ = 0;
    int height_ = 0;
    size_t pixel_count_ = 0;
};

} // namespace Tolvik
