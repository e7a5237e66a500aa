/*
 * Exercises Layout from code alone. Each test builds animations, items and keyed sections with the
 * support helpers instead of loading a file, drives them through PlayAnimation, Update, Activate
 * and the event calls, and then checks the public fields and variables that result. Most tests
 * pass null for all three services; the event fixture passes a recording sound manager so that
 * sound registration and playback can be observed. Tests that install LayoutHooks restore an empty
 * set at their end, because SetLayoutHooks is not tied to any Layout and the hooks would otherwise
 * stay installed for later tests. Reload is tested through a load hook that rebuilds the same
 * layout for one accepted path and fails for any other.
 */
#include "LayoutTestSupport.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutTextInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace JX;
using layout_test::AddTrack;
using layout_test::number;
using layout_test::RunFrames;
using layout_test::text;
using layout_test::Track;

// An unknown name does not leave the layout idle: the first animation created becomes pending, and
// it turns current on the next Update.
TEST(LayoutPlayAnimation, UnknownNamePlaysTheFirstAnimation)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* first = layout.CreateAnimation(nameHash("first"));
    layout.CreateAnimation(nameHash("second"));
    layout.PlayAnimation("no_such_animation");
    EXPECT_EQ(layout.pending, first);
    layout.Update(0.1f, nullptr);
    EXPECT_EQ(layout.current, first);
}

// Four frames of 0.25 put time at 1.0. Asking for another animation and then for the current one
// again drops the pending switch, so the next 0.25 step continues to 1.25 rather than restarting.
TEST(LayoutPlayAnimation, CurrentAnimationKeepsItsTime)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.CreateAnimation(nameHash("main"));
    Layout_Animation* other = layout.CreateAnimation(nameHash("other"));
    layout.PlayAnimation("main");
    RunFrames(layout, 4, 0.25f);
    layout.PlayAnimation("other");
    layout.PlayAnimation("main");
    EXPECT_EQ(layout.pending, nullptr) << "playing the current animation cancels a pending one";
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 1.25f);
    // With a carry time of 0.5, the newly played animation starts from 0.5, and the following 0.25
    // step gives 0.75.
    other->carryTime = 0.5f;
    layout.PlayAnimation("other");
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 0.75f) << "a new animation starts at its carry time at most";
}

// With no animations there is nothing to queue, so time stays at 0 and Draw reports false because
// nothing is current.
TEST(LayoutPlayAnimation, EmptyLayoutDoesNothing)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.PlayAnimation("main");
    layout.Update(0.1f, nullptr);
    EXPECT_EQ(layout.current, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 0.0f);
    EXPECT_FALSE(layout.Draw());
}

// Speed scales the step: 0.25 × 2 = 0.5, which is stored in both step and time. A frozen layout
// leaves time unchanged on Update.
TEST(LayoutUpdate, FrozenAndSpeed)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.CreateAnimation(nameHash("main"));
    layout.PlayAnimation("main");
    layout.speed = 2.0f;
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 0.5f);
    EXPECT_FLOAT_EQ(layout.step, 0.5f);
    layout.frozen = true;
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 0.5f);
}

TEST(LayoutDraw, DrawsThroughTheInstalledHook)
{
    // Static so the lambda below can reach the counter without a capture.
    static int draws = 0;
    LayoutHooks hooks;
    hooks.draw = [](Layout&) { ++draws; };
    SetLayoutHooks(hooks);
    Layout layout(nullptr, nullptr, nullptr);
    // Draw returns false before any animation is current. The single count after the update shows
    // the hook ran only for the later Draw.
    EXPECT_FALSE(layout.Draw());
    layout.CreateAnimation(nameHash("main"));
    layout.PlayAnimation("main");
    layout.Update(0.1f, nullptr);
    EXPECT_TRUE(layout.Draw());
    EXPECT_EQ(draws, 1);
    // Restores empty hooks so that later tests do not draw through this lambda.
    SetLayoutHooks(LayoutHooks());
}

// Full-window fitting keeps the coordinate box's shorter axis and widens the other one evenly on
// both sides. Example: fitting 480×320 into 1920×640 needs 320 × 3 = 960 units of width, so the
// extra 480 splits into −240 and 720. Fitting into 960×1280 needs 480 / 0.75 = 640 units of
// height, giving −160 and 480. A zero size or a matching shape leaves the coordinates unchanged.
TEST(LayoutViewport, FullWindowWidensTheLongerAxis)
{
    const float coords[4] = {0.0f, 0.0f, 480.0f, 320.0f};
    struct Case {
        const char* name;
        bool fullWindow;
        int width;
        int height;
        float expected[4];
    } cases[] = {
        {"not full window", false, 1920, 640, {0, 0, 480, 320}},
        {"no fitted size", true, 0, 0, {0, 0, 480, 320}},
        {"same shape", true, 960, 640, {0, 0, 480, 320}},
        {"twice as wide", true, 1920, 640, {-240, 0, 720, 320}},
        {"twice as tall", true, 960, 1280, {0, -160, 480, 480}},
    };
    for (const Case& c : cases) {
        float viewport[4];
        Layout::FitViewport(coords, c.fullWindow, c.width, c.height, viewport);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(viewport[i], c.expected[i]) << c.name << " component " << i;
    }
}

// After fitting to 1920×640 the viewport spans −240..720 by 0..320. Position x of −10 plus offset
// 1 gives −9 when unaligned; right alignment adds 720 for 711, centre adds 240 for 231, and left
// adds −240 for −249. For y, bottom adds 320 and centre adds 160 to the 5, while top adds 0.
TEST(LayoutViewport, AlignedItemsFollowTheViewportEdges)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout::FitViewport(layout.coords, true, 1920, 640, layout.viewport);
    Layout_Values values;
    values.position[0] = {-10.0f, 0};
    values.position[1] = {5.0f, 0};
    values.offset[0] = {1.0f, 0};
    struct Case {
        const char* alignX;
        const char* alignY;
        float x;
        float y;
    } cases[] = {
        {"", "", -9.0f, 5.0f},
        {"right", "bottom", 711.0f, 325.0f},
        {"center", "center", 231.0f, 165.0f},
        {"left", "top", -249.0f, 5.0f},
    };
    for (const Case& c : cases) {
        values.ComputeWorldPosition(
            layout, *c.alignX ? nameHash(c.alignX) : 0, *c.alignY ? nameHash(c.alignY) : 0);
        EXPECT_FLOAT_EQ(values.world[0], c.x) << c.alignX;
        EXPECT_FLOAT_EQ(values.world[1], c.y) << c.alignY;
    }
}

// CopyCoords carries the coordinates, the viewport and the full-window flag together.
TEST(LayoutViewport, CopyCoords)
{
    Layout from(nullptr, nullptr, nullptr);
    from.coords[2] = 960.0f;
    from.viewport[0] = -5.0f;
    from.fullWindow = true;
    Layout to(nullptr, nullptr, nullptr);
    to.CopyCoords(from);
    EXPECT_FLOAT_EQ(to.coords[2], 960.0f);
    EXPECT_FLOAT_EQ(to.viewport[0], -5.0f);
    EXPECT_TRUE(to.fullWindow);
}

// ParseComponents returns how many components it read and writes only those, up to count; the
// sentinel 9 marks slots it left alone. Commas and semicolons separate components and blanks are
// skipped. An empty component reads 0, and a leading $ binds the component to a variable hash
// without touching its value.
TEST(LayoutValuesParse, ComponentsAndBoundValues)
{
    struct Case {
        const char* name;
        const char* text;
        int count;
        int expectedRead;
        float values[4];
        const char* variables[4];
    } cases[] = {
        {"three numbers", "1,2,3", 3, 3, {1, 2, 3, 9}, {"", "", "", ""}},
        {"semicolons and blanks", " 1; 2 ;  3", 3, 3, {1, 2, 3, 9}, {"", "", "", ""}},
        {"missing components keep their value", "5", 3, 1, {5, 9, 9, 9}, {"", "", "", ""}},
        {"extra components are ignored", "1,2,3,4", 2, 2, {1, 2, 9, 9}, {"", "", "", ""}},
        {"variables", "$x,4,$y", 3, 3, {9, 4, 9, 9}, {"x", "", "y", ""}},
        {"empty component reads 0", "1,,3", 3, 3, {1, 0, 3, 9}, {"", "", "", ""}},
        {"empty text", "", 3, 0, {9, 9, 9, 9}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        BoundValue out[4];
        for (BoundValue& v : out)
            v = {9.0f, 0};
        EXPECT_EQ(Layout_Values::ParseComponents(c.text, out, c.count), c.expectedRead) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(out[i].value, c.values[i]) << c.name << " component " << i;
            EXPECT_EQ(out[i].variable, *c.variables[i] ? nameHash(c.variables[i]) : 0u)
                << c.name << " component " << i;
        }
    }
}

// Refresh copies bound variables into the values: "a" holding "0.5" gives alpha 0.5. An unset
// variable reads 0 and is created along the way, and an unbound component keeps its literal 3.
TEST(LayoutValues, RefreshReadsBoundVariables)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.GetVariable("a") = "0.5";
    Layout_Values values;
    values.alpha = {0.0f, nameHash("a")};
    values.size[1] = {0.0f, nameHash("missing")};
    values.size[0] = {3.0f, 0};
    values.Refresh(layout);
    EXPECT_FLOAT_EQ(values.alpha.value, 0.5f);
    EXPECT_FLOAT_EQ(values.size[1].value, 0.0f);
    EXPECT_FLOAT_EQ(values.size[0].value, 3.0f);
    EXPECT_TRUE(layout.HasVariable("missing"));
}

// Defaults to keep in mind when building keys by hand: mask starts at 0 and alpha at 0, so an item
// must be given alpha before it is drawn. Scale is 1, end angle 360, source rect −1, uv[2] 1 and
// colour alpha 1.
TEST(LayoutValues, DefaultsOfTheRecord)
{
    Layout_Values values;
    EXPECT_EQ(values.mask, 0u);
    EXPECT_FLOAT_EQ(values.alpha.value, 0.0f) << "an item without alpha is never drawn";
    EXPECT_FLOAT_EQ(values.scale.value, 1.0f);
    EXPECT_FLOAT_EQ(values.endAngle.value, 360.0f);
    EXPECT_FLOAT_EQ(values.sourceRect[0].value, -1.0f);
    EXPECT_FLOAT_EQ(values.uv[2].value, 1.0f);
    EXPECT_FLOAT_EQ(values.color[3].value, 1.0f);
}

namespace {

// Shared setup: a 10×10 interactive button in animation "main" with a key giving alpha 1. Each
// test adds its events to the button's single section.
class LayoutEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        animation = layout.CreateAnimation(nameHash("main"));
        button = AddTrack(layout, *animation, "button");
        button.Key(0.0f, LayoutProperty_Alpha, 1.0f);
        Layout_Values& values = button.section->keys[0]->values;
        values.size[0] = {10.0f, 0};
        values.size[1] = {10.0f, 0};
        // Records size in the key's mask, the same way the Key helper does for alpha.
        values.Give(LayoutProperty_Size);
        button.animationItem->interactive = true;
    }

    // Activates, plays "main" and runs one 0.1 step so the animation is current. Sound
    // registration is checked right after this call.
    void Start()
    {
        layout.Activate();
        layout.PlayAnimation("main");
        layout.Update(0.1f, nullptr);
    }

    layout_test::RecordingSound sound;
    // Declared after sound, so the recording manager is constructed before the layout receives its
    // address.
    Layout layout {&sound, nullptr, nullptr};
    Layout_Animation* animation = nullptr;
    Track button;
};

} // namespace

// Assignments run in the order they were added: the unset "clicks" becomes 1 after "+1" and 10
// after "*10", written with six decimals. The click sound is registered at start and played once
// on the click. The enter assignment never runs, and FireEvent returns false for a type that has
// no events.
TEST_F(LayoutEvents, ClickPlaysTheSoundThenRunsTheAssignmentsInOrder)
{
    Layout_If* section = button.section;
    section->events.Add(LayoutEvent_Click, "clicks", "+1", 0);
    section->events.Add(LayoutEvent_Click, "clicks", "*10", 0);
    section->events.Add(LayoutEvent_Enter, "entered", "1", 0);
    section->sounds[LayoutEvent_Click] = nameHash("click");
    Start();
    EXPECT_EQ(sound.registered, std::vector<uint32_t> {nameHash("click")});
    EXPECT_TRUE(button.animationItem->FireEvent(LayoutEvent_Click));
    EXPECT_EQ(text(layout, "clicks"), "10.000000");
    EXPECT_EQ(sound.played, std::vector<uint32_t> {nameHash("click")});
    EXPECT_FALSE(layout.HasVariable("entered"));
    EXPECT_TRUE(layout.variablesChanged);
    EXPECT_FALSE(button.animationItem->FireEvent(LayoutEvent_Left)) << "no event of that type";
}

// An item with no sections is given events directly, and FireEvent uses that list. The assignment
// "1" is stored exactly as written, not reformatted.
TEST_F(LayoutEvents, AnItemWithoutSectionsUsesItsOwnEvents)
{
    layout.CreateItem(nameHash("bare"));
    Layout_AnimationItem* bare = animation->CreateItem(nameHash("bare"));
    bare->events.Add(LayoutEvent_Click, "bare_clicked", "1", 0);
    EXPECT_TRUE(bare->FireEvent(LayoutEvent_Click));
    EXPECT_EQ(text(layout, "bare_clicked"), "1");
}

TEST_F(LayoutEvents, InsideAndOutsideFollowTheTargetsHitRectangle)
{
    Track zone = AddTrack(layout, *animation, "zone");
    zone.Key(0.0f, LayoutProperty_Alpha, 1.0f);
    Layout_Values& zoneValues = zone.section->keys[0]->values;
    zoneValues.size[0] = {50.0f, 0};
    zoneValues.size[1] = {50.0f, 0};
    zoneValues.Give(LayoutProperty_Size);
    zoneValues.position[0] = {0.0f, nameHash("zone_x")};
    zoneValues.Give(LayoutProperty_Position);
    button.section->events.Add(LayoutEvent_Inside, "inside", "+1", nameHash("zone"));
    button.section->events.Add(LayoutEvent_Outside, "outside", "+1", nameHash("zone"));
    // The button is updated first, so each frame tests it against the zone's placement of the frame before.
    Start();
    // Frame 1: the zone has not been placed yet, so outside counts 1.
    EXPECT_FLOAT_EQ(number(layout, "outside"), 1.0f) << "the zone was not yet visible";
    RunFrames(layout, 2, 0.1f);
    // Frames 2 and 3 see the zone at 0 covering the button, so inside reaches 2.
    EXPECT_FLOAT_EQ(number(layout, "inside"), 2.0f) << "the zone at 0 covers the button's position";
    layout.GetVariable("zone_x") = "100";
    // After the zone moves, the first frame still tests against the old placement (inside becomes
    // 3), and the next two frames count outside, bringing it to 3.
    RunFrames(layout, 3, 0.1f);
    EXPECT_FLOAT_EQ(number(layout, "inside"), 3.0f);
    EXPECT_FLOAT_EQ(number(layout, "outside"), 3.0f);
    layout.GetVariable("zone_x") = "0";
    zone.animationItem->hittable = false;
    RunFrames(layout, 2, 0.1f);
    // Two frames with the zone not hittable add 2 to outside, for 5 in all.
    EXPECT_FLOAT_EQ(number(layout, "inside"), 3.0f) << "a target that is not hittable is never inside";
    EXPECT_FLOAT_EQ(number(layout, "outside"), 5.0f);
}

// HitTest returns 1 inside, 0 outside and −1 for a visible item that is not interactive. An item
// with alpha 0 returns 0 even when it is not interactive. The rectangle out-parameter is optional.
TEST_F(LayoutEvents, HitTest)
{
    Start();
    Layout_AnimationItem& item = *button.animationItem;
    float rect[4];
    EXPECT_EQ(item.HitTest(5.0f, 5.0f, rect), 1);
    EXPECT_FLOAT_EQ(rect[2], 10.0f);
    EXPECT_EQ(item.HitTest(10.0f, 10.0f, nullptr), 1) << "inclusive edges";
    EXPECT_EQ(item.HitTest(10.5f, 5.0f, nullptr), 0);
    // hitAreaOffset widens the right edge by 1, so 10.5 now hits.
    button.item->hitAreaOffset[2] = 1.0f;
    EXPECT_EQ(item.HitTest(10.5f, 5.0f, nullptr), 1);
    item.current.sourceRect[0] = {2.0f, 0};
    item.current.sourceRect[1] = {2.0f, 0};
    item.current.sourceRect[2] = {4.0f, 0};
    item.current.sourceRect[3] = {4.0f, 0};
    // Once a source rectangle is set, the expected hit rectangle has a left edge of 2 and rect[2]
    // of 5.
    EXPECT_EQ(item.HitTest(3.0f, 3.0f, rect), 1);
    EXPECT_FLOAT_EQ(rect[0], 2.0f);
    EXPECT_FLOAT_EQ(rect[2], 5.0f);
    item.interactive = false;
    EXPECT_EQ(item.HitTest(3.0f, 3.0f, nullptr), -1);
    item.current.alpha.value = 0.0f;
    EXPECT_EQ(item.HitTest(3.0f, 3.0f, nullptr), 0);
}

// After capacity events are stored, one more Add ends the process instead of returning false. The
// expected exit status is the low byte of −1234, because exit codes keep only 8 bits.
TEST(LayoutEventsDeathTest, TheSeventeenthEventEndsTheProcess)
{
    Layout_EventsContainer events;
    for (uint32_t i = 0; i < Layout_EventsContainer::capacity; ++i)
        ASSERT_TRUE(events.Add(LayoutEvent_Click, "v", "1", 0));
    EXPECT_EXIT(
        events.Add(LayoutEvent_Click, "v", "1", 0),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == (-1234 & 0xFF); }, "");
}

// CallEventSink does nothing before a sink is set. After that, text starting with $ is resolved
// first ("$slot" becomes "card3"), plain text is passed through unchanged, and callbackText keeps
// the last text passed.
TEST(LayoutEventSink, KeyCallbacksResolveVariables)
{
    Layout layout(nullptr, nullptr, nullptr);
    struct Sink {
        std::vector<std::pair<Layout_Object*, std::string>> calls;
        void Called(Layout_Object* object, const StringDyn& text)
        {
            calls.emplace_back(object, text.c_str());
        }
    } sink;
    layout.CallEventSink(nullptr, TString("ignored"));
    layout.SetEventSink(Layout::EventSink(&sink, &Sink::Called));
    layout.GetVariable("slot") = "card3";
    Layout_Item* item = layout.CreateItem(nameHash("i"));
    layout.CallEventSink(item, TString("$slot"));
    layout.CallEventSink(item, TString("plain"));
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0].first, item);
    EXPECT_EQ(sink.calls[0].second, "card3");
    EXPECT_EQ(sink.calls[1].second, "plain");
    EXPECT_EQ(layout.callbackText, "plain");
}

// Restart returns time to 0 and variables to their defaults: score goes back to the 5 set with the
// third argument true, not 15. Items return to their base value (rotation 7, the value that was
// current at Activate), and each section's current key is cleared, so the next update starts from
// the first key at rotation 0.
TEST(LayoutLifeCycle, RestartRestoresDefaultsAndBaseValues)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Track track = AddTrack(layout, *animation, "thing");
    track.item->current.rotation = {7.0f, 0};
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f);
    track.Key(1.0f, LayoutProperty_Rotation, 100.0f);
    layout.ApplyVariable("score", "5", true);
    layout.Activate();
    layout.PlayAnimation("main");
    RunFrames(layout, 3, 0.25f);
    layout.ApplyVariable("score", "+10");
    track.item->current.rotation = {99.0f, 0};
    layout.Restart();
    EXPECT_FLOAT_EQ(layout.time, 0.0f);
    EXPECT_EQ(text(layout, "score"), "5");
    EXPECT_FLOAT_EQ(track.item->current.rotation.value, 7.0f);
    EXPECT_EQ(track.section->currentKey, nullptr);
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 0.0f);
}

// Activate sets activated and holdingResources and picks the first focus. A focusable item naming
// a focus marker comes before clickable ones, and hidden is passed over because canFocus is false.
TEST(LayoutLifeCycle, ActivateRunsOnceAndFocusesTheFirstFocusableItem)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Track hidden = AddTrack(layout, *animation, "hidden");
    Track marked = AddTrack(layout, *animation, "marked");
    Track clickable = AddTrack(layout, *animation, "clickable");
    hidden.animationItem->canFocus = false;
    hidden.animationItem->focusMarker = nameHash("marker");
    clickable.animationItem->interactive = true;
    clickable.item->current.alpha = {1.0f, 0};
    marked.animationItem->focusMarker = nameHash("marker");
    layout.Activate();
    EXPECT_TRUE(layout.activated);
    EXPECT_TRUE(layout.holdingResources);
    EXPECT_EQ(animation->focusedItem, marked.animationItem) << "an item naming a focus marker comes first";
    // After the marker is changed to the item's own name, CycleFocus(0) is expected to land on the
    // first clickable item.
    marked.animationItem->focusMarker = nameHash("marked");
    animation->CycleFocus(0);
    EXPECT_EQ(animation->focusedItem, clickable.animationItem) << "then the first clickable item";
    clickable.item->current.rotation = {5.0f, 0};
    // Base rotation stays 0 even though current rotation became 5, which shows the second call
    // changed nothing.
    layout.Activate();
    EXPECT_FLOAT_EQ(clickable.item->base.rotation.value, 0.0f) << "a second Activate does nothing";
}

// CycleFocus moves by the given direction and wraps: 2 + 1 goes to 0, and 0 − 1 goes to 2.
// Direction 0 starting from item 2 gives item 0.
TEST(LayoutLifeCycle, FocusCycleWrapsBothWays)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Layout_AnimationItem* items[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t name = nameHash(("b" + std::to_string(i)).c_str());
        layout.CreateItem(name);
        items[i] = animation->CreateItem(name);
        items[i]->interactive = true;
        items[i]->current.alpha = {1.0f, 0};
    }
    struct Case {
        int from;
        int direction;
        int expected;
    } cases[] = {{0, 1, 1}, {2, 1, 0}, {0, -1, 2}, {1, -1, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        animation->focusedItem = items[c.from];
        animation->CycleFocus(c.direction);
        EXPECT_EQ(animation->focusedItem, items[c.expected]) << c.from << " by " << c.direction;
    }
}

// Release drops the held resources, and Reactivate takes them back.
TEST(LayoutLifeCycle, ReleaseAndReactivateToggleHolding)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.Activate();
    layout.Release();
    EXPECT_FALSE(layout.holdingResources);
    layout.Reactivate();
    EXPECT_TRUE(layout.holdingResources);
}

// Clear empties the variable table, resets playback to no animation at time 0 and restores both
// input flags, but the created animations remain.
TEST(LayoutLifeCycle, ClearRemovesVariablesButKeepsObjects)
{
    Layout layout(nullptr, nullptr, nullptr);
    layout.CreateAnimation(nameHash("main"));
    layout.PlayAnimation("main");
    layout.Update(0.5f, nullptr);
    layout.GetVariable("x") = "1";
    layout.inputEnabled = false;
    layout.inputSeenIdle = true;
    layout.Clear();
    EXPECT_EQ(layout.variables.Count(), 0u);
    EXPECT_EQ(layout.current, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 0.0f);
    EXPECT_TRUE(layout.inputEnabled);
    EXPECT_FALSE(layout.inputSeenIdle);
    EXPECT_EQ(layout.animations.count(), 1u);
}

// An editable, interactive, visible item focused at the start becomes the text edit item and
// activates LayoutTextInput with its resolved text ("$name" becomes "Ann"). Reset on the animation
// deactivates it again.
TEST(LayoutLifeCycle, EditableFocusedItemBecomesTheTextEditItemAtTheStart)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Track field = AddTrack(layout, *animation, "field");
    field.item->text = "$name";
    field.item->current.alpha = {1.0f, 0};
    field.animationItem->interactive = true;
    field.animationItem->editable = 8;
    layout.GetVariable("name") = "Ann";
    layout.Activate();
    layout.PlayAnimation("main");
    layout.Update(0.1f, nullptr);
    EXPECT_EQ(animation->textEditItem, field.animationItem);
    EXPECT_TRUE(LayoutTextInput::instance().active);
    EXPECT_EQ(LayoutTextInput::instance().buffer, "Ann");
    animation->Reset();
    EXPECT_EQ(animation->textEditItem, nullptr);
    EXPECT_FALSE(LayoutTextInput::instance().active);
}

namespace {

// Load hook that builds the layout in code for the one accepted path and fails for any other, so
// Reload can be tested for both outcomes.
struct ReloadFixture {
    // The layout that Load built most recently, so the test can confirm Reload returned the newly
    // built one.
    static Layout* built;
    // Builds the "file": one animation with one item whose key counts frames.
    static bool Load(Layout& layout, const char* path, bool)
    {
        if (std::string(path) != "layouts/test.xml")
            return false;
        layout.filePath = path;
        Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
        Track track = AddTrack(layout, *animation, "thing");
        // The first key's assignment adds 1 to "frames" on each update while that key is current.
        track.Key(0.0f)->AddAssignment("frames", "+1");
        track.Key(10.0f);
        AddTrack(layout, *animation, "other").Key(0.0f);
        layout.ApplyVariable("fresh", "yes", true);
        layout.Activate();
        built = &layout;
        return true;
    }
};
Layout* ReloadFixture::built = nullptr;

} // namespace

TEST(LayoutReload, CarriesVariablesClocksChoicesAndTheFocus)
{
    LayoutHooks hooks;
    hooks.load = &ReloadFixture::Load;
    SetLayoutHooks(hooks);
    Layout* layout = new Layout(nullptr, nullptr, nullptr);
    ASSERT_TRUE(ReloadFixture::Load(*layout, "layouts/test.xml", false));
    layout->PlayAnimation("main");
    // Four steps of 0.25 give a time of 1.0 and frames of 4.
    RunFrames(*layout, 4, 0.25f);
    layout->ApplyVariable("kept", "1", true);
    layout->SetFade(0.5f);
    layout->current->focusedItem = layout->current->items[1];
    Layout* old = layout;
    // On success, Reload replaces the pointer with the newly built layout.
    ASSERT_TRUE(Layout::Reload(layout));
    EXPECT_NE(layout, old);
    EXPECT_EQ(layout, ReloadFixture::built);
    EXPECT_EQ(text(*layout, "kept"), "1");
    EXPECT_EQ(text(*layout, "fresh"), "yes");
    // The 4 carried over plus 1 from the zero-step update that Reload runs.
    EXPECT_EQ(text(*layout, "frames"), "5.000000") << "one update with step 0 ran after the copy";
    EXPECT_FLOAT_EQ(layout->time, 1.0f);
    EXPECT_FLOAT_EQ(layout->GetFade(), 0.5f);
    ASSERT_NE(layout->current, nullptr);
    EXPECT_NE(layout->current->items[0]->sections.current, nullptr);
    EXPECT_EQ(layout->current->focusedItem, layout->current->items[1]) << "the focus stays on the item of its name";
    layout->Restart();
    EXPECT_EQ(text(*layout, "kept"), "1") << "defaults came along";

    // A path the hook rejects makes Reload fail and leaves the pointer untouched.
    layout->filePath = "layouts/missing.xml";
    Layout* kept = layout;
    EXPECT_FALSE(Layout::Reload(layout));
    EXPECT_EQ(layout, kept) << "on failure the old layout stays";
    // The test owns whichever layout the pointer now holds and deletes it.
    delete layout;
    SetLayoutHooks(LayoutHooks());
}
