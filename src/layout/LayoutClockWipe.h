// LayoutClockWipe: the outline of a clock wipe, the part of an item's
// rectangle swept clockwise around its centre from one direction through an
// angle, as a triangle fan. Pure functions; any thread.
#pragma once

namespace JX {

class LayoutClockWipe {
public:
    // The centre, the start point, up to four corners and the end point.
    static constexpr int maxPoints = 7;

    // Whether an item with this end angle (its sweep) is drawn as a wipe rather than whole.
    static bool Applies(float endAngle) { return endAngle > -360.0f && endAngle < 360.0f; }

    // Fills out with the fan's points as fractions (x right, y down) across the
    // rectangle: first the centre (0.5, 0.5), then the border from the direction
    // startAngle to startAngle + sweep (degrees, 0 up, 90 right), passing every
    // corner in between. Answers the number of points; 0 when nothing is shown
    // (startAngle > sweep, as the file format defines it).
    static int Fan(float startAngle, float sweep, float out[maxPoints][2]);

    // Where the ray from the centre in the direction (degrees) leaves the rectangle, as fractions.
    static void BorderPoint(float angle, float out[2]);
};

} // namespace JX
