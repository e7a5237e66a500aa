/*
 * Places a hint window and its arrow. Without a target, the window is centred on the design area
 * and clamped into the viewport. With a target, the four sides are tried in sideOrder's order. On
 * each side, placeBeside gives a centred placement, and slides yields other starts along the side.
 * Each candidate is clamped by keepInside and scored by the area it covers and how much room it
 * lacks. The first candidate that scores zero on both is returned; otherwise the best by better().
 * Rectangles are x0, y0, x1, y1 with y growing downward.
 */
#include "layout/TutorialPlacement.h"

#include <algorithm>
#include <array>
#include <vector>

namespace JX {

namespace {

float centre(const float rect[4], int axis)
{
    // Axis 0 gives the x centre and axis 1 the y centre; for {0, 10, 100, 30}, axis 1 gives 20.
    return (rect[axis] + rect[axis + 2]) * 0.5f;
}

float roomOn(int side, const TutorialPlacementInput& in)
{
    // Free space left beyond the target edge once the arrow and window fit; negative means a
    // shortfall. With viewport bottom 600, target bottom 400, arrow 128 and window height 100,
    // Below gives -28.
    const float* t = in.target;
    const float* v = in.viewport;
    switch (side) {
    case TutorialPlacement::Side_Below:
        return v[3] - t[3] - in.arrowSize - in.windowHeight;
    case TutorialPlacement::Side_Above:
        return t[1] - in.arrowSize - in.windowHeight - v[1];
    case TutorialPlacement::Side_Right:
        return v[2] - t[2] - in.arrowSize - in.windowWidth;
    default:
        return t[0] - in.arrowSize - in.windowWidth - v[0];
    }
}

// The order the sides are tried in: above or below towards the middle of the view first.
std::array<int, 4> sideOrder(const TutorialPlacementInput& in)
{
    // A target exactly on the view's centre counts as upper or left half, so Below and Right come
    // first.
    const bool lowerHalf = centre(in.target, 1) > centre(in.viewport, 1);
    const bool rightHalf = centre(in.target, 0) > centre(in.viewport, 0);
    return {
        lowerHalf ? TutorialPlacement::Side_Above : TutorialPlacement::Side_Below,
        lowerHalf ? TutorialPlacement::Side_Below : TutorialPlacement::Side_Above,
        rightHalf ? TutorialPlacement::Side_Left : TutorialPlacement::Side_Right,
        rightHalf ? TutorialPlacement::Side_Right : TutorialPlacement::Side_Left,
    };
}

float overlap(const float a[4], const float b[4])
{
    // Disjoint or merely touching rectangles give 0.
    const float w = std::min(a[2], b[2]) - std::max(a[0], b[0]);
    const float h = std::min(a[3], b[3]) - std::max(a[1], b[1]);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

float coveredArea(const TutorialPlacement& p, const TutorialPlacementInput& in)
{
    const float window[4] = {p.x, p.y, p.x + in.windowWidth, p.y + in.windowHeight};
    float area = overlap(window, in.target);
    for (const TutorialRect& item : in.keepClear)
        area += overlap(window, item.data());
    return area;
}

void keepInside(const TutorialPlacementInput& in, TutorialPlacement& out)
{
    // A window larger than the view keeps its left and top edges in it.
    out.x = std::max(std::min(out.x, in.viewport[2] - in.windowWidth), in.viewport[0]);
    out.y = std::max(std::min(out.y, in.viewport[3] - in.windowHeight), in.viewport[1]);
}

// The arrow points from the window at the target; at 0 degrees it points up.
void placeBeside(int side, const TutorialPlacementInput& in, TutorialPlacement& out)
{
    const float* t = in.target;
    const float a = in.arrowSize;
    // The arrow's centre sits half its length from the tip, on the window's side.
    const float half = a * 0.5f;
    const float cx = centre(t, 0);
    const float cy = centre(t, 1);
    switch (side) {
    case TutorialPlacement::Side_Below:
        out.arrowX = cx;
        out.arrowY = t[3];
        out.arrowOffsetY = half;
        out.arrowAngle = 0.0f;
        // The window is centred on the target along the side and sits one arrow length off its
        // edge.
        out.x = cx - in.windowWidth * 0.5f;
        out.y = t[3] + a;
        break;
    case TutorialPlacement::Side_Above:
        out.arrowX = cx;
        out.arrowY = t[1];
        out.arrowOffsetY = -half;
        out.arrowAngle = 180.0f;
        out.x = cx - in.windowWidth * 0.5f;
        out.y = t[1] - a - in.windowHeight;
        break;
    case TutorialPlacement::Side_Right:
        out.arrowX = t[2];
        out.arrowY = cy;
        out.arrowOffsetX = half;
        out.arrowAngle = 270.0f;
        out.x = t[2] + a;
        out.y = cy - in.windowHeight * 0.5f;
        break;
    default:
        out.arrowX = t[0];
        out.arrowY = cy;
        out.arrowOffsetX = -half;
        out.arrowAngle = 90.0f;
        out.x = t[0] - a - in.windowWidth;
        out.y = cy - in.windowHeight * 0.5f;
        break;
    }
}

// Where the window's left edge (above or below the target) or top edge (beside it) may go:
// centred on the arrow, or just past either side of each item kept clear; never so far that
// the arrow leaves the window's edge.
std::vector<float> slides(int side, const TutorialPlacementInput& in, const TutorialPlacement& centred)
{
    // Keeps a slid window 8 units off the item it avoids.
    constexpr float gap = 8.0f;
    const bool alongX = side == TutorialPlacement::Side_Above || side == TutorialPlacement::Side_Below;
    const int axis = alongX ? 0 : 1;
    const float length = alongX ? in.windowWidth : in.windowHeight;
    const float arrowAt = alongX ? centred.arrowX : centred.arrowY;
    const float half = in.arrowSize * 0.5f;
    // With arrowAt 500, arrowSize 128 and length 300, starts range over 264..436. With a window
    // shorter than the arrow (length 100), lowest is 464, and highest is also 464, so only one
    // start is possible.
    const float lowest = arrowAt + half - length;
    const float highest = std::max(arrowAt - half, lowest);
    // The centred start comes first; each kept-clear item adds a start just past its far edge and
    // one ending just before its near edge.
    std::vector<float> starts = {alongX ? centred.x : centred.y};
    for (const TutorialRect& item : in.keepClear)
        for (float start : {item[axis + 2] + gap, item[axis] - gap - length})
            starts.push_back(std::clamp(start, lowest, highest));
    return starts;
}

bool better(const TutorialPlacement& a, const TutorialPlacement& b)
{
    // Less covered area wins; lacking only breaks ties.
    return a.covered < b.covered || (a.covered == b.covered && a.lacking < b.lacking);
}

} // namespace

TutorialPlacement PlaceTutorialWindow(const TutorialPlacementInput& in)
{
    TutorialPlacement out;
    out.width = in.windowWidth;
    out.height = in.windowHeight;
    if (!in.hasTarget) {
        // Centred on the design area, but clamped to the viewport; side stays Side_None and the
        // arrow hidden.
        out.x = (in.coords[2] - in.coords[0] - in.windowWidth) * 0.5f + in.coords[0];
        out.y = (in.coords[3] - in.coords[1] - in.windowHeight) * 0.5f + in.coords[1];
        keepInside(in, out);
        return out;
    }
    bool found = false;
    for (int side : sideOrder(in)) {
        TutorialPlacement centred;
        centred.width = in.windowWidth;
        centred.height = in.windowHeight;
        centred.side = side;
        centred.arrowVisible = true;
        placeBeside(side, in, centred);
        // The shortfall is the same for every slide on this side.
        centred.lacking = std::max(0.0f, -roomOn(side, in));
        for (float start : slides(side, in, centred)) {
            TutorialPlacement candidate = centred;
            (side == TutorialPlacement::Side_Above || side == TutorialPlacement::Side_Below ? candidate.x
                                                                                            : candidate.y)
                = start;
            keepInside(in, candidate);
            candidate.covered = coveredArea(candidate, in);
            // Side order, then slide order, decides which clear candidate wins.
            if (candidate.Clear())
                return candidate;
            if (!found || better(candidate, out))
                out = candidate;
            found = true;
        }
    }
    // Every side yields at least the centred start, so out always holds a candidate here.
    return out;
}

} // namespace JX
