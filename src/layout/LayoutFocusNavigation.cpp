#include "layout/LayoutFocusNavigation.h"

#include "layout/Layout_Animation.h"

#include <algorithm>
#include <cmath>

namespace JX {

namespace {

constexpr float degreesToRadians = 3.1415927f / 180.0f;
constexpr float radiansToDegrees = 180.0f / 3.1415927f;
// An item off the row or column counts as this much farther per unit of the gap across.
constexpr float acrossGapWeight = 2.0f;
// Between items in the same row, the one whose centre is better aligned wins.
constexpr float acrossOffsetWeight = 0.25f;
// A centre less than this ahead counts as beside, not in the direction.
constexpr float minimumAhead = 0.5f;

// The interval a rectangle covers on the axis (ax, ay).
void project(const float r[4], float ax, float ay, float& low, float& high)
{
    const float xs[2] = {r[0] * ax, r[2] * ax};
    const float ys[2] = {r[1] * ay, r[3] * ay};
    low = std::min(xs[0], xs[1]) + std::min(ys[0], ys[1]);
    high = std::max(xs[0], xs[1]) + std::max(ys[0], ys[1]);
}

} // namespace

float LayoutFocusNavigation::DirectionOf(const float from[2], const float to[2], float& distanceSquared)
{
    const float dx = from[0] - to[0];
    const float dy = from[1] - to[1];
    distanceSquared = dx * dx + dy * dy;
    return -std::atan2(dx, dy) * radiansToDegrees;
}

float LayoutFocusNavigation::AngleBetween(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

LayoutFocusNavigation::Placement LayoutFocusNavigation::Place(const float from[4], const float to[4], float angle)
{
    Placement placement;
    // The direction as a unit vector in y-down coordinates, and the axis across it.
    const float ax = std::sin(angle * degreesToRadians);
    const float ay = -std::cos(angle * degreesToRadians);
    const float bx = -ay;
    const float by = ax;
    const float fromCentre[2] = {(from[0] + from[2]) * 0.5f, (from[1] + from[3]) * 0.5f};
    const float toCentre[2] = {(to[0] + to[2]) * 0.5f, (to[1] + to[3]) * 0.5f};
    const float ahead = (toCentre[0] - fromCentre[0]) * ax + (toCentre[1] - fromCentre[1]) * ay;
    if (ahead < minimumAhead)
        return placement;
    float fromLow = 0.0f;
    float fromHigh = 0.0f;
    float toLow = 0.0f;
    float toHigh = 0.0f;
    project(from, ax, ay, fromLow, fromHigh);
    project(to, ax, ay, toLow, toHigh);
    const float alongGap = std::max(0.0f, toLow - fromHigh);
    project(from, bx, by, fromLow, fromHigh);
    project(to, bx, by, toLow, toHigh);
    const float overlap = std::min(fromHigh, toHigh) - std::max(fromLow, toLow);
    const float smaller = std::min(fromHigh - fromLow, toHigh - toLow);
    placement.inLine = overlap > 0.0f && overlap >= lineOverlap * smaller;
    // Off the row, the nearest point of the candidate must lie within the angle of the direction.
    const float nearest[2] = {std::clamp(fromCentre[0], to[0], to[2]), std::clamp(fromCentre[1], to[1], to[3])};
    float distanceSquared = 0.0f;
    const float nearestAngle = DirectionOf(fromCentre, nearest, distanceSquared);
    if (!placement.inLine && distanceSquared > 0.0f && AngleBetween(nearestAngle, angle) >= maxAngle)
        return placement;
    placement.ahead = true;
    const float acrossGap = std::max(0.0f, -overlap);
    const float acrossOffset = std::fabs((toCentre[0] - fromCentre[0]) * bx + (toCentre[1] - fromCentre[1]) * by);
    placement.distance = alongGap + acrossGapWeight * acrossGap + acrossOffsetWeight * acrossOffset;
    return placement;
}

bool LayoutFocusNavigation::Nearer(const Placement& a, const Placement& b)
{
    if (a.inLine != b.inLine)
        return a.inLine;
    return a.distance < b.distance;
}

void LayoutFocusNavigation::Move(Layout_Animation& animation, float angle)
{
    Layout_AnimationItem* focused = animation.focusedItem;
    if (!focused) {
        animation.CycleFocus(0);
        return;
    }
    float from[4];
    focused->Rect(from);
    Layout_AnimationItem* chosen = nullptr;
    Placement best;
    for (Layout_AnimationItem* candidate : animation.items) {
        if (candidate == focused || !candidate->item || !candidate->canFocus || !candidate->IsClickable())
            continue;
        float to[4];
        candidate->Rect(to);
        const Placement placement = Place(from, to, angle);
        if (placement.ahead && (!chosen || Nearer(placement, best))) {
            chosen = candidate;
            best = placement;
        }
    }
    if (chosen)
        animation.focusedItem = chosen;
}

} // namespace JX
