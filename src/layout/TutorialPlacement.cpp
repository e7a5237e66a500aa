#include "layout/TutorialPlacement.h"

#include <algorithm>

namespace JX {

namespace {

struct SideCandidate {
    int side;
    // Space left over between the window and the edge of the view; negative when it does not fit.
    float room;
};

float centre(const float rect[4], int axis)
{
    return (rect[axis] + rect[axis + 2]) * 0.5f;
}

float roomOn(int side, const TutorialPlacementInput& in)
{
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

int chooseSide(const TutorialPlacementInput& in)
{
    const bool lowerHalf = centre(in.target, 1) > centre(in.viewport, 1);
    const bool rightHalf = centre(in.target, 0) > centre(in.viewport, 0);
    const int order[4] = {
        lowerHalf ? TutorialPlacement::Side_Above : TutorialPlacement::Side_Below,
        lowerHalf ? TutorialPlacement::Side_Below : TutorialPlacement::Side_Above,
        rightHalf ? TutorialPlacement::Side_Left : TutorialPlacement::Side_Right,
        rightHalf ? TutorialPlacement::Side_Right : TutorialPlacement::Side_Left,
    };
    SideCandidate best = {order[0], roomOn(order[0], in)};
    for (int side : order) {
        const float room = roomOn(side, in);
        if (room >= 0.0f)
            return side;
        if (room > best.room)
            best = {side, room};
    }
    return best.side;
}

// The arrow points from the window at the target; at 0 degrees it points up.
void placeBeside(int side, const TutorialPlacementInput& in, TutorialPlacement& out)
{
    const float* t = in.target;
    const float a = in.arrowSize;
    const float half = a * 0.5f;
    const float cx = centre(t, 0);
    const float cy = centre(t, 1);
    switch (side) {
    case TutorialPlacement::Side_Below:
        out.arrowX = cx;
        out.arrowY = t[3];
        out.arrowOffsetY = half;
        out.arrowAngle = 0.0f;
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

} // namespace

TutorialPlacement PlaceTutorialWindow(const TutorialPlacementInput& in)
{
    TutorialPlacement out;
    if (in.hasTarget) {
        out.side = chooseSide(in);
        out.arrowVisible = true;
        placeBeside(out.side, in, out);
    } else {
        out.x = (in.coords[2] - in.coords[0] - in.windowWidth) * 0.5f + in.coords[0];
        out.y = (in.coords[3] - in.coords[1] - in.windowHeight) * 0.5f + in.coords[1];
    }
    // Inside the visible area; a window larger than the view keeps its left and top edges in it.
    out.x = std::max(std::min(out.x, in.viewport[2] - in.windowWidth), in.viewport[0]);
    out.y = std::max(std::min(out.y, in.viewport[3] - in.windowHeight), in.viewport[1]);
    return out;
}

} // namespace JX
