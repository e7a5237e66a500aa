// TutorialPlacement: where the tutorial overlay puts a hint's window and its arrow. The
// window sits beside the target item on a side with room for it and the arrow, clear of the
// item and of the items the screen keeps clear (the cards, the amount a hint talks about),
// and is kept inside the visible area. Plain values; any thread.
#pragma once

#include <array>
#include <vector>

namespace JX {

// x0, y0, x1, y1.
using TutorialRect = std::array<float, 4>;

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
    // What the window must not cover besides the target.
    std::vector<TutorialRect> keepClear;
};

struct TutorialPlacement {
    enum Side : int { Side_None = -1, Side_Below = 0, Side_Above = 1, Side_Right = 2, Side_Left = 3 };

    // Top-left corner and size of the window.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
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
    // How much of the target and the items kept clear the window covers (area), and how far
    // it lacks room on its side (0 when it has room).
    float covered = 0.0f;
    float lacking = 0.0f;

    bool Clear() const { return covered <= 0.0f && lacking <= 0.0f; }
};

// Without a target the window is centred on the design area. With one, the sides are tried
// in turn: above or below first (the one towards the middle of the view first), then right or
// left; on each the window is centred on the arrow or slid along the side (never off the
// arrow) past an item kept clear, and moved inside the visible area. The first place with room
// that covers nothing is taken; when none is, the one covering least, then lacking least room.
TutorialPlacement PlaceTutorialWindow(const TutorialPlacementInput& in);

} // namespace JX
