#include "layout/LayoutFocusNavigation.h"

#include "layout/Layout_Animation.h"

#include <cmath>

namespace JX {

namespace {

constexpr float radiansToDegrees = 180.0f / 3.1415927f;
constexpr float startDistance = 1000000.0f;
constexpr float startLimit = 85.0f;
constexpr float limitMargin = 25.0f;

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

float LayoutFocusNavigation::Nearest(
    const Layout_AnimationItem& from, const Layout_AnimationItem& to, float& distanceSquared)
{
    const float* origin = from.current.world;
    float angle = DirectionOf(origin, to.current.world, distanceSquared);
    const float halfWidth = to.current.size[0].value * 0.5f;
    const float halfHeight = to.current.size[1].value * 0.5f;
    for (int corner = 0; corner < 4; ++corner) {
        const float point[2] = {to.current.world[0] + (corner & 1 ? halfWidth : -halfWidth),
            to.current.world[1] + (corner & 2 ? halfHeight : -halfHeight)};
        float d = 0.0f;
        const float cornerAngle = DirectionOf(origin, point, d);
        if (d < distanceSquared) {
            distanceSquared = d;
            angle = cornerAngle;
        }
    }
    return angle;
}

void LayoutFocusNavigation::Move(Layout_Animation& animation, float angle)
{
    Layout_AnimationItem* focused = animation.focusedItem;
    if (!focused) {
        animation.CycleFocus(0);
        return;
    }
    Layout_AnimationItem* chosen = nullptr;
    float best = startDistance;
    float limit = startLimit;
    for (Layout_AnimationItem* candidate : animation.items) {
        if (candidate == focused || !candidate->item || !candidate->canFocus || !candidate->IsClickable())
            continue;
        float distance = 0.0f;
        const float difference = AngleBetween(Nearest(*focused, *candidate, distance), angle);
        if (distance < best && difference < maxAngle && difference <= limit) {
            chosen = candidate;
            best = distance;
            limit = difference + limitMargin;
        }
    }
    if (chosen)
        animation.focusedItem = chosen;
    else
        animation.CycleFocus(angle <= 45.0f ? -1 : 1);
}

} // namespace JX
