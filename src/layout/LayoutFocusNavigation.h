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
    // Items off the focused item's row (or column) whose nearest point lies farther than this
    // from the wanted direction (degrees, seen from the focused item's centre) are passed over.
    static constexpr float maxAngle = 60.0f;
    // Two items share a row (or column) when their extents across the direction overlap by at
    // least this share of the smaller one.
    static constexpr float lineOverlap = 1.0f / 3.0f;

    // How a candidate lies from the focused item in a direction.
    struct Placement {
        // The candidate lies in that direction at all.
        bool ahead = false;
        // It shares the focused item's row (or column): such items come before all others.
        bool inLine = false;
        // Smaller is nearer: the gap along the direction, plus twice the gap across it, plus a
        // quarter of the offset of the centres across it.
        float distance = 0.0f;
    };

    // Direction in degrees: 0 up, 90 right, 180 down, -90 left (layout coordinates, y down).
    // Without a focused item the focus goes to the first eligible item (cycle from the start).
    static void Move(Layout_Animation& animation, float angle);

    // The direction (degrees) in which the point `to` lies seen from `from`, and
    // the squared distance between them.
    static float DirectionOf(const float from[2], const float to[2], float& distanceSquared);
    // The difference of two directions on the circle, 0..180.
    static float AngleBetween(float a, float b);

    // Where the rectangle `to` (x0, y0, x1, y1) lies from `from` in the direction (degrees).
    static Placement Place(const float from[4], const float to[4], float angle);
    // a is a better choice than b.
    static bool Nearer(const Placement& a, const Placement& b);
};

} // namespace JX
