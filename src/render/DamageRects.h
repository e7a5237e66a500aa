// DamageRects: the few window rectangles a retained frame redraws. Rectangles that overlap or
// nearly touch are merged, and past a small cap the two whose union grows least are, so the
// kept rectangles never overlap and each pixel is redrawn once. Plain value; any one thread.
#pragma once

#include <cstddef>

namespace JX::RAL {

// Window pixels, origin bottom-left, [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

PixelRect intersection(const PixelRect& a, const PixelRect& b);
// The smallest rectangle holding both (an empty one adds nothing).
PixelRect unionOf(const PixelRect& a, const PixelRect& b);
bool meets(const PixelRect& a, const PixelRect& b);

class DamageRects {
public:
    static constexpr size_t capacity = 4;
    // Rectangles closer than this are merged: scissoring costs more than a thin strip.
    static constexpr int mergeGap = 16;

    void clear() { count_ = 0; }
    // Adds the part of rect that lies inside bounds.
    void add(const PixelRect& rect, const PixelRect& bounds);
    size_t count() const { return count_; }
    const PixelRect& operator[](size_t index) const { return rects_[index]; }
    long long area() const;
    // True when the damage is that one rectangle (the whole frame).
    bool covers(const PixelRect& bounds) const { return count_ == 1 && rects_[0] == bounds; }

private:
    void mergeNear(size_t index);
    void mergeCheapestPair();
    void mergeInto(size_t keep, size_t drop);

    PixelRect rects_[capacity + 1];
    size_t count_ = 0;
};

} // namespace JX::RAL
