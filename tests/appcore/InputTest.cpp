/*
 * Checks how Input tracks pointers and key codes. Pointer events are looked up by id in a table of
 * records and pass through an optional viewport mapper on the way in. A code repeated in
 * back-to-back frames is dropped, and idleness and focus changes are judged per frame. The tests
 * therefore call beginFrame before each frame's events and codes, as the game loop would.
 */
#include "appcore/Input.h"

#include <gtest/gtest.h>

namespace {

using JX::Input;
using JX::PointerEvent;
using JX::PointerRecord;

// Gives every event a time of 1.0 unless told otherwise, so only the stamping test passes a zero
// time.
PointerEvent event(int kind, int id, float x, float y, double time = 1.0)
{
    PointerEvent e;
    e.kind = kind;
    e.id = id;
    e.x = x;
    e.y = y;
    e.time = time;
    return e;
}

// A window of 200 × 100 pixels whose viewport starts at (20, 10) and is 160 × 80.
void mapTestViewport(float& x, float& y)
{
    // Worked example: the window corner (0, 0) maps to ((0 - 20) / 160, (0 - 10) / 80) = (-0.125,
    // -0.125), and (180, 90) maps to (1, 1).
    x = (x - 20.0f) / 160.0f;
    y = (y - 10.0f) / 80.0f;
}

TEST(Input, PressMoveReleaseFollowsOnePointer)
{
    Input input;
    input.addPointerEvent(event(PointerEvent::Press, 1, 0.1f, 0.2f));
    const PointerRecord* record = input.recordOfPointer(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->active);
    EXPECT_EQ(record->lastKind, PointerEvent::Press);

    input.addPointerEvent(event(PointerEvent::Drag, 1, 0.3f, 0.4f));
    input.addPointerEvent(event(PointerEvent::Drag, 1, 0.5f, 0.6f));
    EXPECT_EQ(input.recordOfPointer(1), record);
    // A record keeps a current and a previous entry per event kind, so the second drag pushes the
    // first into previous while the press entry stays as it was.
    EXPECT_FLOAT_EQ(record->current[PointerEvent::Drag].x, 0.5f);
    EXPECT_FLOAT_EQ(record->previous[PointerEvent::Drag].x, 0.3f);
    EXPECT_FLOAT_EQ(record->current[PointerEvent::Press].x, 0.1f);

    input.addPointerEvent(event(PointerEvent::Release, 1, 0.7f, 0.8f));
    EXPECT_FALSE(record->active);
    EXPECT_EQ(record->id, 1);
    EXPECT_FLOAT_EQ(record->x, 0.7f);
    EXPECT_FLOAT_EQ(record->y, 0.8f);
    // No release came before this one, so the release's previous slot has never been filled.
    EXPECT_EQ(record->previous[PointerEvent::Release].kind, PointerEvent::Empty);
}

TEST(Input, PositionsAreMappedIntoTheViewport)
{
    struct Case {
        const char* name;
        float x, y;
        float expectedX, expectedY;
    } cases[] = {
        {"top-left corner", 20, 10, 0, 0},
        {"bottom-right corner", 180, 90, 1, 1},
        {"outside to the left and above", 0, 0, -0.125f, -0.125f},
        {"outside to the right and below", 200, 100, 1.125f, 1.125f},
    };
    for (const Case& c : cases) {
        Input input;
        input.setViewportMapper(mapTestViewport);
        input.addPointerEvent(event(PointerEvent::Press, 1, c.x, c.y));
        const PointerRecord* record = input.recordOfPointer(1);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_FLOAT_EQ(record->x, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(record->y, c.expectedY) << c.name;
    }
}

TEST(Input, EventWithoutTimeIsStamped)
{
    Input input;
    input.addPointerEvent(event(PointerEvent::Press, 2, 0, 0, 0.0));
    // A time of 0 counts as missing. The check only needs a stamp far above the 1.0 the helper
    // gives by default.
    EXPECT_GT(input.recordOfPointer(2)->current[PointerEvent::Press].time, 1.0e9);
}

TEST(Input, SecondPointerTakesAnotherRecord)
{
    Input input;
    input.addPointerEvent(event(PointerEvent::Press, 1, 0, 0));
    input.addPointerEvent(event(PointerEvent::Press, 2, 0.5f, 0.5f));
    EXPECT_EQ(input.indexOfPointer(1), 0);
    EXPECT_EQ(input.indexOfPointer(2), 1);
    EXPECT_EQ(input.indexOfPointer(3), -1);
    EXPECT_EQ(input.recordOfPointer(3), nullptr);
}

TEST(Input, ElevenActivePointersResetTheTable)
{
    Input input;
    for (int id = 1; id <= Input::recordCount; ++id)
        input.addPointerEvent(event(PointerEvent::Press, id, 0, 0));
    for (int id = 1; id <= Input::recordCount; ++id)
        EXPECT_EQ(input.indexOfPointer(id), id - 1);

    // Once every record holds an active pointer, one more press clears the table and takes record
    // 0; every earlier id is forgotten and the other records are left inactive.
    input.addPointerEvent(event(PointerEvent::Press, 11, 0.25f, 0.25f));
    EXPECT_EQ(input.indexOfPointer(11), 0);
    for (int id = 1; id <= Input::recordCount; ++id)
        EXPECT_EQ(input.recordOfPointer(id), nullptr) << "pointer " << id;
    for (int i = 1; i < Input::recordCount; ++i)
        EXPECT_FALSE(input.record(i).active);
}

TEST(Input, SameCodeTwiceInARowGivesNoCode)
{
    struct Case {
        const char* name;
        int codes[3];
        int expected[3];
    } cases[] = {
        {"wheel in consecutive frames", {4, 4, 0}, {4, 0, 0}},
        {"wheel with a quiet frame between", {4, 0, 4}, {4, 0, 4}},
        {"different codes", {4, 5, 3}, {4, 5, 3}},
    };
    for (const Case& c : cases) {
        Input input;
        // In {4, 4, 0} the second 4 comes in the very next frame and reads as 0, while in {4, 0,
        // 4} the quiet frame between lets the second 4 stand.
        for (int frame = 0; frame < 3; ++frame) {
            input.beginFrame();
            input.takeCode(c.codes[frame]);
            EXPECT_EQ(input.frameCode(), c.expected[frame]) << c.name << ", frame " << frame;
        }
    }
}

TEST(Input, IdleNeedsTwoQuietFramesAfterARelease)
{
    Input input;
    input.beginFrame();
    EXPECT_TRUE(input.isIdle());

    input.addPointerEvent(event(PointerEvent::Press, 1, 0, 0));
    EXPECT_FALSE(input.isIdle());
    input.beginFrame();
    EXPECT_EQ(input.pressedCount(), 1);
    input.addPointerEvent(event(PointerEvent::Release, 1, 0, 0));
    // The release arrives in the frame opened just before it. The pressed count is already 0 here,
    // but idleness must wait one more beginFrame because that frame had an event.
    input.beginFrame();
    EXPECT_EQ(input.pressedCount(), 0);
    EXPECT_FALSE(input.isIdle()) << "an event arrived in the previous frame";
    input.beginFrame();
    EXPECT_TRUE(input.isIdle());

    // A pending frame code alone keeps the input busy until clearFrameCode drops it.
    input.takeCode(Input::Code_Back);
    EXPECT_FALSE(input.isIdle());
    input.clearFrameCode();
    EXPECT_TRUE(input.isIdle());
}

TEST(Input, FocusChangeIsReportedForOneFrame)
{
    Input input;
    // The flag holds only until the next beginFrame.
    input.notifyFocusChanged();
    EXPECT_TRUE(input.focusChanged());
    input.beginFrame();
    EXPECT_FALSE(input.focusChanged());
}

} // namespace
