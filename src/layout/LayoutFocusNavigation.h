// LayoutFocusNavigation: moves the keyboard focus of an animation to the
// nearest focusable, clickable animation item in a direction, falling back
// to the focus cycle. Stateless; user-interface thread only.
#pragma once

namespace JX {

class Layout_Animation;
class Layout_AnimationItem;

class LayoutFocusNavigation {
public:
    // Angles farther than this from the wanted direction never take the focus (degrees).
    static constexpr float maxAngle = 75.0f;

    // Direction in degrees: 0 up, 90 right, 180 down, -90 left (layout coordinates, y down).
    // Without a focused item the focus goes to the first eligible item (cycle from the start).
    static void Move(Layout_Animation& animation, float angle);

    // The direction (degrees) in which the point `to` lies seen from `from`, and
    // the squared distance between them.
    static float DirectionOf(const float from[2], const float to[2], float& distanceSquared);
    // The difference of two directions on the circle, 0..180.
    static float AngleBetween(float a, float b);

private:
    // Direction and squared distance from the focused item to the nearest of the
    // candidate's position and its four corners.
    static float Nearest(
        const Layout_AnimationItem& from, const Layout_AnimationItem& to, float& distanceSquared);
};

} // namespace JX
