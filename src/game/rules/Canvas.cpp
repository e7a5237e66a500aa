#include "game/rules/Canvas.h"

#include <algorithm>
#include <new>
#include <utility>

namespace Tolvik {

namespace {

struct Point {
    int64_t x;
    int64_t y;
};

// a × b / c truncated towards zero, exact for any int coordinates (the
// product may not fit in 64 bits; the quotient always does here).
int64_t scaled(int64_t a, int64_t b, int64_t c)
{
    __extension__ using Wide = __int128;
    return static_cast<int64_t>(static_cast<Wide>(a) * b / c);
}

// Moves an end along the line towards the other end until its y, then its x,
// lies on the canvas. The other end is inside, so the divisors are never 0.
void clip_end(Point& end, const Point& other, int64_t width, int64_t height)
{
    if ((end.y < 0 || end.y >= height) && other.y != end.y) {
        const int64_t limit = end.y < 0 ? 0 : height - 1;
        end.x += scaled(limit - end.y, other.x - end.x, other.y - end.y);
        end.y = limit;
    }
    if ((end.x < 0 || end.x >= width) && other.x != end.x) {
        const int64_t limit = end.x < 0 ? 0 : width - 1;
        end.y += scaled(limit - end.x, other.y - end.y, other.x - end.x);
        end.x = limit;
    }
}

bool inside(const Point& p, int64_t width, int64_t height)
{
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

} // namespace

bool Canvas::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return true;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> pixels(count ? new (std::nothrow) uint32_t[count] : nullptr);
    const bool allocated = !count || pixels;
    pixels_ = std::move(pixels);
    width_ = allocated ? width : 0;
    height_ = allocated ? height : 0;
    pixel_count_ = allocated ? count : 0;
    return allocated;
}

void Canvas::fill(uint32_t colour)
{
    std::fill_n(pixels_.get(), pixel_count_, colour);
}

uint32_t Canvas::pixel(int x, int y) const
{
    if (!inside(Point {x, y}, width_, height_))
        return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::line(int x0, int y0, int x1, int y1, uint32_t colour)
{
    Point from {x0, y0};
    Point to {x1, y1};
    const bool from_inside = inside(from, width_, height_);
    const bool to_inside = inside(to, width_, height_);
    if (!from_inside && !to_inside)
        return;
    if (!from_inside || !to_inside) {
        clip_end(from, to, width_, height_);
        clip_end(to, from, width_, height_);
        if (!inside(from, width_, height_) || !inside(to, width_, height_))
            return;
    }

    // Both ends are on the canvas now, so every step stays on it too.
    int64_t x = from.x;
    int64_t y = from.y;
    const int64_t dx = to.x > x ? to.x - x : x - to.x;
    const int64_t dy = to.y > y ? to.y - y : y - to.y;
    const int step_x = x < to.x ? 1 : -1;
    const int step_y = y < to.y ? 1 : -1;
    int64_t error = dx - dy;
    for (;;) {
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
        if (x == to.x && y == to.y)
            break;
        const int64_t doubled = 2 * error;
        if (doubled > -dy) {
            error -= dy;
            x += step_x;
        }
        if (doubled < dx) {
            error += dx;
            y += step_y;
        }
    }
}

void Canvas::rectangle_outline(int x0, int y0, int x1, int y1, uint32_t colour)
{
    line(x0, y0, x1, y0, colour);
    line(x1, y0, x1, y1, colour);
    line(x1, y1, x0, y1, colour);
    line(x0, y1, x0, y0, colour);
}

} // namespace Tolvik
