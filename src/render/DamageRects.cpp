/*
 * Keeps at most capacity clipped window rectangles. add clips a rectangle to the bounds, places it
 * in the spare slot, and merges it with every rectangle within mergeGap. If the count then still
 * exceeds capacity, it merges the pair whose union adds the least area. Merging moves the last
 * rectangle into the dropped slot, so the order of rectangles is not kept.
 */
#include "render/DamageRects.h"

#include <algorithm>

namespace JX::RAL {

namespace {

PixelRect grown(const PixelRect& rect, int by)
{
    // With mergeGap 16, {0,0,10,10} grows to {-16,-16,26,26}, which meets a rectangle starting at
    // x0 = 25.
    return {rect.x0 - by, rect.y0 - by, rect.x1 + by, rect.y1 + by};
}

} // namespace

PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    // When a and b do not overlap, the result has x1 <= x0 or y1 <= y0 and reads as empty.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelRect unionOf(const PixelRect& a, const PixelRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool meets(const PixelRect& a, const PixelRect& b)
{
    return !intersection(a, b).empty();
}

void DamageRects::add(const PixelRect& rect, const PixelRect& bounds)
{
    const PixelRect inside = intersection(rect, bounds);
    if (inside.empty())
        return;
    // rects_ has capacity + 1 slots, so count_ may reach capacity + 1 here until the pair merge
    // below brings it back.
    rects_[count_++] = inside;
    mergeNear(count_ - 1);
    if (count_ > capacity)
        mergeCheapestPair();
}

long long DamageRects::area() const
{
    long long sum = 0;
    for (size_t i = 0; i < count_; ++i)
        sum += rects_[i].area();
    return sum;
}

void DamageRects::mergeNear(size_t index)
{
    // A merged rectangle may now reach others: repeat until none is near.
    for (size_t other = 0; other < count_;) {
        if (other != index && meets(grown(rects_[index], mergeGap), rects_[other])) {
            mergeInto(index, other);
            // When index was the last slot, mergeInto moved the union into other's slot, so the
            // search follows it there.
            if (index == count_)
                index = other;
            // Restarts from the first rectangle, since the grown union may now reach one that was
            // passed before.
            other = 0;
        } else {
            ++other;
        }
    }
}

void DamageRects::mergeCheapestPair()
{
    size_t bestA = 0;
    size_t bestB = 1;
    // -1 marks that no pair has been scored yet, so the first pair is always taken.
    long long bestGrowth = -1;
    for (size_t a = 0; a < count_; ++a)
        for (size_t b = a + 1; b < count_; ++b) {
            // For {0,0,10,10} and {50,0,60,10}, the union is 60×10 = 600, and the added area is
            // 600 - 100 - 100 = 400.
            const long long growth = unionOf(rects_[a], rects_[b]).area() - rects_[a].area() - rects_[b].area();
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    // bestA < bestB, so the union stays at bestA.
    mergeInto(bestA, bestB);
    // The merged rectangle may now lie within mergeGap of another, so it is merged further.
    mergeNear(bestA);
}

// keep becomes the union; drop's slot takes the last rectangle.
void DamageRects::mergeInto(size_t keep, size_t drop)
{
    rects_[keep] = unionOf(rects_[keep], rects_[drop]);
    // When drop is the last slot, this copies that slot onto itself.
    rects_[drop] = rects_[count_ - 1];
    --count_;
}

} // namespace JX::RAL
