// TutorialPlacement: where the tutorial overlay puts a hint's window and its arrow. The
// window sits beside the target item on a side with room for it and the arrow, so it never
// covers the item, and is kept inside the visible area. Plain values; any thread.
#pragma once

namespace JX {

struct TutorialPlacementInput {
    // x0, y0, x1, y1: the layout's design area and the part of it visible in the window.
    float coords[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    bool hasTarget = false;
    // x0, y0, x1, y1 of the target item.
    float target[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Length of the arrow between the item and the window.
    float arrowSize = 0.0f;
};

struct TutorialPlacement {
    enum Side : int { Side_None = -1, Side_Below = 0, Side_Above = 1, Side_Right = 2, Side_Left = 3 };

    // Top-left corner of the window.
    float x = 0.0f;
    float y = 0.0f;
    // The arrow's tip on the target's edge, the way from the tip to the arrow's centre, and
    // its turn in degrees clockwise from pointing up.
    float arrowX = 0.0f;
    float arrowY = 0.0f;
    float arrowOffsetX = 0.0f;
    float arrowOffsetY = 0.0f;
    float arrowAngle = 0.0f;
    bool arrowVisible = false;
    // Where the window is, seen from the target.
    int side = Side_None;
};

// Without a target the window is centred on the design area. With one, the first side with
// room is taken: above or below first (the one towards the middle of the view first), then
// right or left; when no side has room, the one with the most. The window is then moved
// inside the visible area.
TutorialPlacement PlaceTutorialWindow(const TutorialPlacementInput& in);

} // namespace JX
