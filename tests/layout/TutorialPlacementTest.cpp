// Where a hint's window goes: beside its target on a side with room, never over the target,
// always inside the visible area, at 16:9 and at 4:3 (a full-window layout sees more above
// and below), and centred on the design when there is no target.
#include "layout/TutorialPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using JX::PlaceTutorialWindow;
using JX::TutorialPlacement;
using JX::TutorialPlacementInput;

namespace {

constexpr float design[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
// A 4:3 window shows 120 units more above and below a full-window layout.
constexpr float fourThree[4] = {0.0f, -120.0f, 1280.0f, 840.0f};
constexpr float arrowSize = 64.0f;

TutorialPlacementInput input(const float viewport[4], float x0, float y0, float x1, float y1, float width = 400.0f,
    float height = 120.0f)
{
    TutorialPlacementInput in;
    for (int i = 0; i < 4; ++i) {
        in.coords[i] = design[i];
        in.viewport[i] = viewport[i];
    }
    in.windowWidth = width;
    in.windowHeight = height;
    in.hasTarget = true;
    in.target[0] = x0;
    in.target[1] = y0;
    in.target[2] = x1;
    in.target[3] = y1;
    in.arrowSize = arrowSize;
    return in;
}

bool overlaps(const TutorialPlacement& p, const TutorialPlacementInput& in)
{
    return p.x < in.target[2] && p.x + in.windowWidth > in.target[0] && p.y < in.target[3]
        && p.y + in.windowHeight > in.target[1];
}

bool inside(const TutorialPlacement& p, const TutorialPlacementInput& in)
{
    const float* v = in.viewport;
    return p.x >= v[0] && p.y >= v[1] && p.x + in.windowWidth <= v[2] && p.y + in.windowHeight <= v[3];
}

} // namespace

TEST(TutorialPlacement, TheWindowTakesTheSideTowardsTheMiddleWhenItHasRoom)
{
    const struct Case {
        const char* name;
        float target[4];
        int side;
        float arrowAngle;
    } cases[] = {
        {"button low in the middle: above", {520, 560, 760, 632}, TutorialPlacement::Side_Above, 180.0f},
        {"button high in the middle: below", {520, 40, 760, 112}, TutorialPlacement::Side_Below, 0.0f},
        {"tall item on the left: right of it", {20, 20, 140, 700}, TutorialPlacement::Side_Right, 270.0f},
        {"tall item on the right: left of it", {1140, 20, 1260, 700}, TutorialPlacement::Side_Left, 90.0f},
        {"item just above the middle: below", {600, 300, 680, 340}, TutorialPlacement::Side_Below, 0.0f},
        {"tall item in the middle, no room above or below: left of it", {600, 150, 700, 700},
            TutorialPlacement::Side_Left, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorialPlacementInput in = input(design, c.target[0], c.target[1], c.target[2], c.target[3]);
        const TutorialPlacement p = PlaceTutorialWindow(in);
        EXPECT_EQ(p.side, c.side);
        EXPECT_FLOAT_EQ(p.arrowAngle, c.arrowAngle);
        EXPECT_TRUE(p.arrowVisible);
        EXPECT_FALSE(overlaps(p, in));
        EXPECT_TRUE(inside(p, in));
    }
}

TEST(TutorialPlacement, TheArrowRunsFromTheTargetsEdgeToTheWindow)
{
    const TutorialPlacementInput in = input(design, 520, 560, 760, 632);
    const TutorialPlacement p = PlaceTutorialWindow(in);
    ASSERT_EQ(p.side, TutorialPlacement::Side_Above);
    // The tip touches the top edge of the button in its middle; the arrow's middle is half its
    // length above, and the window's bottom edge an arrow's length above.
    EXPECT_FLOAT_EQ(p.arrowX, 640.0f);
    EXPECT_FLOAT_EQ(p.arrowY, 560.0f);
    EXPECT_FLOAT_EQ(p.arrowOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(p.arrowOffsetY, -arrowSize * 0.5f);
    EXPECT_FLOAT_EQ(p.y + in.windowHeight, 560.0f - arrowSize);
    EXPECT_FLOAT_EQ(p.x + in.windowWidth * 0.5f, 640.0f);
}

TEST(TutorialPlacement, AWindowThatWouldLeaveTheViewIsMovedBackIntoIt)
{
    const struct Case {
        const char* name;
        float target[4];
        float x;
        float y;
    } cases[] = {
        {"button at the left edge: the window's left edge on the view's", {0, 600, 120, 680}, 0.0f, 416.0f},
        {"button at the right edge", {1180, 600, 1280, 680}, 880.0f, 416.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorialPlacementInput in = input(design, c.target[0], c.target[1], c.target[2], c.target[3]);
        const TutorialPlacement p = PlaceTutorialWindow(in);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FALSE(overlaps(p, in));
    }
}

TEST(TutorialPlacement, WithoutATargetTheWindowIsCentredAndTheArrowHidden)
{
    TutorialPlacementInput in = input(fourThree, 0, 0, 0, 0);
    in.hasTarget = false;
    const TutorialPlacement p = PlaceTutorialWindow(in);
    EXPECT_FALSE(p.arrowVisible);
    EXPECT_EQ(p.side, TutorialPlacement::Side_None);
    EXPECT_FLOAT_EQ(p.x, 440.0f);
    EXPECT_FLOAT_EQ(p.y, 300.0f);
}

TEST(TutorialPlacement, NoTargetAnywhereOnTheScreenIsCoveredAt16To9Or4To3)
{
    // Buttons of 240 x 72 and small items of 64 x 64 all over the visible area, with a short
    // and a long hint: there is always a side with room, and the window keeps off the item.
    const struct Shape {
        float width;
        float height;
    } targets[] = {{240, 72}, {64, 64}}, windows[] = {{300, 90}, {448, 220}};
    const struct View {
        const char* name;
        const float* rect;
    } views[] = {{"16:9", design}, {"4:3", fourThree}};
    for (const View& view : views)
        for (const Shape& target : targets)
            for (const Shape& window : windows)
                for (float y = view.rect[1]; y + target.height <= view.rect[3]; y += 37.0f)
                    for (float x = view.rect[0]; x + target.width <= view.rect[2]; x += 53.0f) {
                        const TutorialPlacementInput in = input(
                            view.rect, x, y, x + target.width, y + target.height, window.width, window.height);
                        const TutorialPlacement p = PlaceTutorialWindow(in);
                        const std::string where = std::string(view.name) + " target at " + std::to_string(x)
                            + ", " + std::to_string(y) + " window " + std::to_string(window.width);
                        ASSERT_FALSE(overlaps(p, in)) << where;
                        ASSERT_TRUE(inside(p, in)) << where;
                    }
}

// Items kept clear: the window slides along its side (the arrow still on its edge) or takes
// another side, and covers none of them when any place can; with no place clear, the one
// covering least.
TEST(TutorialPlacement, TheWindowKeepsClearOfTheItemsTheScreenNames)
{
    const struct Case {
        const char* name;
        std::vector<JX::TutorialRect> keepClear;
        int side;
        bool clear;
    } cases[] = {
        {"nothing to keep clear: above, centred", {}, TutorialPlacement::Side_Above, true},
        {"an item above to the right: slid left along the top", {{700, 300, 900, 480}},
            TutorialPlacement::Side_Above, true},
        {"a row of items above: beside the button instead", {{0, 300, 1280, 480}}, TutorialPlacement::Side_Right,
            true},
        {"everything but the button kept clear: the least covered", {{0, 0, 520, 720}, {760, 0, 1280, 720},
            {520, 0, 760, 540}}, TutorialPlacement::Side_None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialPlacementInput in = input(design, 520, 560, 760, 632);
        in.keepClear = c.keepClear;
        const TutorialPlacement p = PlaceTutorialWindow(in);
        EXPECT_TRUE(c.side == TutorialPlacement::Side_None || p.side == c.side) << p.side;
        EXPECT_EQ(p.Clear(), c.clear);
        EXPECT_FLOAT_EQ(p.width, in.windowWidth);
        EXPECT_TRUE(inside(p, in));
        for (const JX::TutorialRect& item : c.keepClear) {
            const bool covers = p.x < item[2] && p.x + p.width > item[0] && p.y < item[3] && p.y + p.height > item[1];
            EXPECT_TRUE(!c.clear || !covers) << item[0] << "," << item[1];
        }
        // The arrow stays on the window's edge.
        if (p.side == TutorialPlacement::Side_Above) {
            EXPECT_GE(p.arrowX, p.x + arrowSize * 0.5f);
            EXPECT_LE(p.arrowX, p.x + p.width - arrowSize * 0.5f);
        }
    }
}
