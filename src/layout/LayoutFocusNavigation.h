// LayoutFocusNavigation: moves the keyboard focus of an animation to the
// nearest focusable, clickable animation item in a direction. With nothing in
// that direction the focus stays where it is, so an arrow never jumps across
// the screen. Stateless; user-interface thread only.
#pragma once

namespace JX {

class Layout_Animation;
class Layout_AnimationItem;

class LayoutFocusNavigation {
public:
    // Items whose centre lies farther than this from the wanted direction (degrees) are
    // passed over unless they share the focused item's row or column.
    static constexpr float maxAngle = 75.0f;

    // Direction in degrees: 0 up, 90 right, 180 down, -90 left (layout coordinates, y down).
    // Without a focused item the focus goes to the first eligible item (cycle from the start).
    static void Move(Layout_Animation& animation, float angle);

    // The direction (degrees) in which the point `to` lies seen from `from`, and
    // the squared distance between them.
    static float DirectionOf(const float from[2], const float to[2], float& distanceSquared);
    // The difference of two directions on the circle, 0..180.
    static float AngleBetween(float a, float b);

    // How far the rectangle `to` (x0, y0, x1, y1) lies from `from` in the direction (degrees):
    // the gap along the direction, plus twice the gap across it (0 for items in the same row
    // or column), plus a quarter of the offset of the centres across it. Negative when `to`
    // does not lie in that direction at all.
    static float Distance(const float from[4], const float to[4], float angle);
};

} // namespace JX
