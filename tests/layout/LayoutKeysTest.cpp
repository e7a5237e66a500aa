/*
 * Checks how keys on one item's track turn into motion: key times are durations from the key
 * before, missing values are inherited or filled in along the line between neighbours, and each
 * frame interpolates from the current key toward the next using the key's named curve. The fixture
 * builds one animation with one track. Keys are added before Start, and the tests read prepared
 * values such as inherited properties and registered sounds right after it. RunFrames steps from
 * time zero, so after n frames of step d the last frame ran at (n-1)*d and layout.time reads n*d.
 * Further tests cover time offsets, waits on variables, target blending, the layout fade, drawing
 * order, start delay and parent placement.
 */
#include "LayoutTestSupport.h"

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

namespace {

// Each test gets a fresh layout with recording sound and music sinks and no leaderboard object,
// and SetUp makes animation "main" holding the single track "thing".
class LayoutKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        animation = layout.CreateAnimation(nameHash("main"));
        track = AddTrack(layout, *animation, "thing");
    }

    void Start()
    {
        layout.Activate();
        layout.PlayAnimation("main");
    }

    // Alpha and X read the animation item's evaluated values as the last frame left them, not the
    // starting values held in track.item.
    float Alpha() const { return track.animationItem->current.alpha.value; }
    float X() const { return track.animationItem->current.position[0].value; }

    layout_test::RecordingSound sound;
    layout_test::RecordingMusic music;
    Layout layout {&sound, &music, nullptr};
    Layout_Animation* animation = nullptr;
    Track track;
};

} // namespace

TEST_F(LayoutKeys, KeyTimesAreDurationsFromThePreviousKey)
{
    Layout_Key* keys[] = {track.Key(0.0f), track.Key(1.0f), track.Key(1.0f)};
    track.section->Prepare();
    // Durations 0, 1 and 1 add up to starts 0, 1 and 2; each key ends where the next starts, and
    // the last key ends at its own start.
    const float starts[] = {0.0f, 1.0f, 2.0f};
    const float ends[] = {1.0f, 2.0f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(keys[i]->start, starts[i]) << "key " << i;
        EXPECT_FLOAT_EQ(keys[i]->end, ends[i]) << "key " << i;
    }
}

TEST_F(LayoutKeys, ProgressBetweenKeys)
{
    track.Key(0.0f, LayoutProperty_Position, 0.0f);
    track.Key(1.0f, LayoutProperty_Position, 100.0f);
    // The keys start at 0, 1 and 2 with x values 0, 100 and 300.
    Layout_Key* third = track.Key(1.0f, LayoutProperty_Position, 300.0f);
    third->AddAssignment("fraction", "?t");
    Start();
    RunFrames(layout, 7, 0.25f); // the last frame runs at 1.5
    EXPECT_EQ(track.section->currentKey, track.section->keys[1]);
    // At 1.5 the second key is current with progress (1.5 - 1) / (2 - 1) = 0.5, so x = 100 + 0.5 *
    // (300 - 100) = 200.
    EXPECT_FLOAT_EQ(X(), 200.0f);
    EXPECT_FLOAT_EQ(number(layout, "fraction"), 0.5f) << "?t in the next key's assignments sees the progress";
}

TEST_F(LayoutKeys, FirstKeyInheritsFromTheItemAndLaterKeysFromTheirPredecessor)
{
    track.item->current.position[1] = {40.0f, 0};
    // Values are written and then marked with Give; the Has checks in these tests read those
    // marks.
    track.item->current.Give(LayoutProperty_Position);
    track.item->current.rotation = {15.0f, 0};
    track.item->current.Give(LayoutProperty_Rotation);
    // The first key sets only scale, so its position y and rotation must come from the item, while
    // the second key sets nothing and takes scale and rotation from the first.
    Layout_Key* first = track.Key(0.0f, LayoutProperty_Scale, 2.0f);
    Layout_Key* second = track.Key(1.0f);
    Start();
    EXPECT_FLOAT_EQ(first->values.position[1].value, 40.0f);
    EXPECT_FLOAT_EQ(first->values.rotation.value, 15.0f);
    EXPECT_TRUE(first->values.Has(LayoutProperty_Rotation));
    EXPECT_FLOAT_EQ(second->values.scale.value, 2.0f);
    EXPECT_FLOAT_EQ(second->values.rotation.value, 15.0f);
}

TEST_F(LayoutKeys, LayoutWidePropertiesAreInheritedOnlyWhereGiven)
{
    Layout_Key* first = track.Key(0.0f);
    Layout_Key* second = track.Key(1.0f, LayoutProperty_MasterAlpha, 0.5f);
    Layout_Key* third = track.Key(1.0f);
    Start();
    // These four bits are the layout-wide properties; none reaches the first key from the item,
    // while ordinary properties such as alpha do.
    const int layoutWide[] = {LayoutProperty_MasterVolume, LayoutProperty_MusicVolume,
        LayoutProperty_MasterAlpha, LayoutProperty_CoordsRotation};
    for (int bit : layoutWide)
        EXPECT_FALSE(first->values.Has(bit)) << "bit " << bit;
    EXPECT_TRUE(second->values.Has(LayoutProperty_MasterAlpha));
    EXPECT_TRUE(third->values.Has(LayoutProperty_MasterAlpha)) << "given by the key before";
    EXPECT_FALSE(third->values.Has(LayoutProperty_MasterVolume));
    EXPECT_TRUE(first->values.Has(LayoutProperty_Alpha)) << "ordinary properties always inherit";
}

TEST_F(LayoutKeys, InnerKeysWithoutAPropertyFollowTheLineBetweenTheirNeighbours)
{
    Layout_Key* keys[]
        = {track.Key(0.0f), track.Key(1.0f), track.Key(1.0f), track.Key(2.0f, LayoutProperty_Alpha, 1.0f)};
    Start();
    // The keys start at 0, 1, 2 and 4 and only the last gives alpha, so the inner two lie on the
    // line from the first key's inherited 0 to 1 at time 4: 1/4 = 0.25 and 2/4 = 0.5.
    const float expected[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(keys[i]->values.alpha.value, expected[i]) << "key " << i;
        EXPECT_TRUE(keys[i]->values.Has(LayoutProperty_Alpha)) << "key " << i;
    }
    RunFrames(layout, 7, 0.25f); // at 1.5
    // At 1.5 the second key (0.25 at time 1) moves toward the third (0.5 at time 2): 0.25 + 0.5 *
    // 0.25 = 0.375.
    EXPECT_FLOAT_EQ(Alpha(), 0.375f);
}

TEST_F(LayoutKeys, GapFillingUsesTheFirstLaterKeyThatGivesTheProperty)
{
    Layout_Key* keys[] = {track.Key(0.0f, LayoutProperty_Rotation, 10.0f), track.Key(1.0f), track.Key(1.0f),
        track.Key(1.0f, LayoutProperty_Rotation, 40.0f), track.Key(1.0f, LayoutProperty_Rotation, 0.0f)};
    Start();
    // The keys start at 0, 1, 2, 3 and 4; keys 1 and 2 lie on the line from 10 at time 0 to 40 at
    // time 3, the nearest later key with a rotation, giving 20 and 30, and the 0 on the last key
    // plays no part.
    const float expected[] = {10.0f, 20.0f, 30.0f, 40.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(keys[i]->values.rotation.value, expected[i]) << "key " << i;
}

TEST_F(LayoutKeys, HardJumpsOnlyAtTheEnd)
{
    track.Key(0.0f, LayoutProperty_Alpha, 0.0f, nameHash("hard"));
    track.Key(1.0f, LayoutProperty_Alpha, 1.0f);
    Start();
    RunFrames(layout, 4, 0.24f); // last at 0.72
    // The "hard" curve holds the first key's value until the second key is reached at 1, so every
    // frame up to 0.72 still shows 0.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(LayoutKeys, EasedInterpolation)
{
    track.Key(0.0f, LayoutProperty_Alpha, 0.0f, nameHash("sqr"));
    track.Key(1.0f, LayoutProperty_Alpha, 1.0f);
    Start();
    RunFrames(layout, 3, 0.25f); // at 0.5
    // With "sqr" the progress 0.5 is squared before use: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Alpha(), 0.25f);
}

TEST_F(LayoutKeys, SplineRunsThroughTheFollowingKeys)
{
    // All four keys use the spline curve and sit one second apart; the plain line between the
    // first two keys would give 5 at time 0.5, so the expected 15 shows the value is not taken
    // from those two keys alone.
    const uint32_t spline = nameHash("spline");
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f, spline);
    track.Key(1.0f, LayoutProperty_Rotation, 10.0f, spline);
    track.Key(1.0f, LayoutProperty_Rotation, 20.0f, spline);
    track.Key(1.0f, LayoutProperty_Rotation, 30.0f, spline);
    Start();
    RunFrames(layout, 3, 0.25f); // at 0.5 between the first and second key
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 15.0f);
}

TEST_F(LayoutKeys, AssignmentsRunEveryFrameWhileTheKeyIsCurrentOrNext)
{
    // A "+1" assignment adds one each time it runs, so each count equals the frames in which that
    // key was current or next.
    track.Key(0.0f)->AddAssignment("frames", "+1");
    track.Key(1.0f)->AddAssignment("next_frames", "+1");
    // This key starts at 11, so the second key stays current through the last frame.
    track.Key(10.0f);
    Start();
    RunFrames(layout, 6, 0.25f); // times 0 .. 1.25
    EXPECT_FLOAT_EQ(number(layout, "frames"), 4.0f) << "current at 0, 0.25, 0.5, 0.75";
    EXPECT_FLOAT_EQ(number(layout, "next_frames"), 6.0f) << "next for 4 frames, then current for 2";
}

TEST_F(LayoutKeys, KeyActionsRunOnceWhenTheKeyIsReached)
{
    std::vector<std::string> calls;
    // Sink stores each callback text that reaches the layout's event sink so the test can count
    // them.
    struct Sink {
        std::vector<std::string>* calls;
        void Called(Layout_Object*, const StringDyn& text) { calls->push_back(text.c_str()); }
    } sink {&calls};
    layout.SetEventSink(Layout::EventSink(&sink, &Sink::Called));
    layout.GetVariable("song_var") = "theme";
    track.Key(0.0f);
    Layout_Key* reached = track.Key(0.5f);
    reached->sound = nameHash("ding");
    reached->callback = "hello";
    // The "$" prefix makes the music name come from song_var, so "theme" is what gets loaded and
    // played.
    reached->musicName = "$song_var";
    reached->clearMusic = true;
    Start();
    EXPECT_EQ(sound.registered, std::vector<uint32_t> {nameHash("ding")}) << "registered when prepared";
    EXPECT_EQ(music.loaded, std::vector<std::string> {"theme"});
    // Frames run from 0 to 1.75 and pass the key at 0.5 once, so sound, callback, music and
    // clearMusic each act exactly once.
    RunFrames(layout, 8, 0.25f);
    EXPECT_EQ(sound.played, std::vector<uint32_t> {nameHash("ding")});
    EXPECT_EQ(calls, std::vector<std::string> {"hello"});
    EXPECT_EQ(music.played, std::vector<uint32_t> {nameHash("theme")});
    EXPECT_EQ(music.stops, 1);
}

TEST_F(LayoutKeys, ChangeAnimationPlaysTheNamedAnimationNextFrame)
{
    Layout_Animation* other = layout.CreateAnimation(nameHash("other"));
    track.Key(0.0f);
    // Reaching this key on the third frame only queues the other animation in pending; the switch
    // happens on the Update after that.
    track.Key(0.5f)->animationName = "other";
    Start();
    RunFrames(layout, 3, 0.25f);
    EXPECT_EQ(layout.pending, other);
    layout.Update(0.25f, nullptr);
    EXPECT_EQ(layout.current, other);
    EXPECT_FLOAT_EQ(layout.time, 0.25f) << "the new animation starts at 0";
}

TEST_F(LayoutKeys, ChangeAnimationToTheCurrentOneDoesNothing)
{
    track.Key(0.0f);
    // Naming the animation already playing queues nothing and restarts nothing, so after four
    // frames the time still reads 1.0.
    track.Key(0.5f)->animationName = "main";
    Start();
    RunFrames(layout, 4, 0.25f);
    EXPECT_EQ(layout.pending, nullptr);
    EXPECT_FLOAT_EQ(layout.time, 1.0f);
}

TEST_F(LayoutKeys, NegativeTimeOffsetLoopsOverTheSecondsBeforeTheKey)
{
    track.Key(1.0f, LayoutProperty_Rotation, 0.0f);
    track.Key(2.0f, LayoutProperty_Rotation, 100.0f)->timeOffset = -2.0f; // starts at 3
    Start();
    // At section time 3.5 the clock loops back to 1.5: halfway between the keys (1 and 3).
    RunFrames(layout, 15, 0.25f);
    // layout.time is already one step ahead, so subtracting 0.25 gives the last frame's 3.5; 3.5 -
    // 2 = 1.5 is a quarter of the way from the key at 1 to the key at 3, so rotation = 0.25 * 100
    // = 25.
    EXPECT_FLOAT_EQ(layout.time - 0.25f, 3.5f);
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 25.0f);
    // Over 40 more frames the value stays below the second key's 100, so the looping clock never
    // gets past that key.
    for (int i = 0; i < 40; ++i) {
        layout.Update(0.25f, nullptr);
        const float r = track.animationItem->current.rotation.value;
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 100.0f);
    }
}

TEST_F(LayoutKeys, PositiveTimeOffsetJumpsAhead)
{
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f)->timeOffset = 0.5f;
    track.Key(1.0f, LayoutProperty_Rotation, 100.0f);
    Start();
    RunFrames(layout, 2, 0.25f); // section time 0.25, shown at 0.75
    // 75 is 0.75 of the way from the first key's 0 to the second key's 100.
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 75.0f);
}

TEST_F(LayoutKeys, EndlessTimeOffsetsStopAfterOnePass)
{
    // Each case sets offsets that could send the clock around without end, and each builds its own
    // layout so the counts stay apart.
    struct Case {
        const char* name;
        float firstOffset;
        float lastOffset;
    } cases[] = {
        {"positive offset on the last key", 0.0f, 5.0f},
        {"negative offset longer than the first key's start", -3.0f, 0.0f},
        {"both", -3.0f, 5.0f},
    };
    for (const Case& c : cases) {
        Layout local(nullptr, nullptr, nullptr);
        Layout_Animation* main = local.CreateAnimation(nameHash("main"));
        Track t = AddTrack(local, *main, "x");
        t.Key(0.0f)->timeOffset = c.firstOffset;
        t.Key(1.0f)->timeOffset = c.lastOffset;
        t.section->keys[0]->AddAssignment("runs", "+1");
        local.Activate();
        local.PlayAnimation("main");
        RunFrames(local, 10, 0.25f);
        // Ten frames allow at most 30 runs of key 0's assignment, so more than three runs per
        // frame on average breaks the bound.
        EXPECT_LE(number(local, "runs"), 30.0f) << c.name;
    }
}

TEST_F(LayoutKeys, WaitHoldsTheKeyAndKeepsTheSpacingAfterwards)
{
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f);
    Layout_Key* waiting = track.Key(1.0f, LayoutProperty_Rotation, 10.0f);
    // The key holds until variable "go" has the text "1"; waitVariable takes the name's hash,
    // while GetVariable takes the name itself.
    waiting->waitVariable = nameHash("go");
    waiting->waitValue = "1";
    track.Key(1.0f, LayoutProperty_Rotation, 20.0f);
    Start();
    RunFrames(layout, 12, 0.25f); // up to 2.75: held at the waiting key since 1
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 10.0f);
    layout.GetVariable("go") = "1";
    // After release the clock resumes at 1, the waiting key's start, so the third key (start 2) is
    // reached four steps later, 2.5 degrees per step.
    const float expected[] = {10.0f, 12.5f, 15.0f, 17.5f, 20.0f};
    for (float rotation : expected) {
        layout.Update(0.25f, nullptr); // the clock goes on from the waiting key's start
        EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, rotation);
    }
}

TEST_F(LayoutKeys, WaitComparesTextExactly)
{
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f);
    Layout_Key* waiting = track.Key(1.0f, LayoutProperty_Rotation, 10.0f);
    waiting->waitVariable = nameHash("go");
    waiting->waitValue = "1";
    track.Key(1.0f, LayoutProperty_Rotation, 20.0f);
    // The variable is set before Start; "1.000000" is the same number as "1" but not the same
    // text, so the key stays held.
    layout.GetVariable("go") = "1.000000";
    Start();
    RunFrames(layout, 12, 0.25f);
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 10.0f);
}

TEST_F(LayoutKeys, KeyBlendFollowsAMovedTarget)
{
    track.Key(0.0f, LayoutProperty_Position, 0.0f);
    Layout_Key* key = track.section->keys[0];
    // The second field binds x to variable target_x; while that is unset the first frame still
    // shows 0.
    key->values.position[0] = {0.0f, nameHash("target_x")};
    key->blendTime = 1.0f;
    Start();
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    layout.GetVariable("target_x") = "100";
    layout.Update(0.25f, nullptr); // blend starts: remaining 0.75 of 1
    // After one step 0.75 of the 1-second blend remains, so x = 100 * (1 - 0.75) = 25, and each
    // further step adds 25.
    EXPECT_FLOAT_EQ(X(), 25.0f);
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(X(), 50.0f);
    RunFrames(layout, 4, 0.25f);
    // Four more frames finish the blend and hold x at the target.
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(LayoutKeys, BlendNeverOvershootsOnItsLastStep)
{
    track.Key(0.0f, LayoutProperty_Position, 0.0f);
    Layout_Key* key = track.section->keys[0];
    key->values.position[0] = {0.0f, nameHash("target_x")};
    key->blendTime = 0.3f;
    Start();
    layout.Update(0.25f, nullptr);
    layout.GetVariable("target_x") = "100";
    layout.Update(0.25f, nullptr);
    layout.Update(0.25f, nullptr); // remaining 0.3 - 0.5 < 0
    // The overrun of the last step is clamped, so x lands exactly on 100.
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(LayoutKeys, MasterAlphaOfAnItemSetsTheLayoutFade)
{
    track.Key(0.0f, LayoutProperty_MasterAlpha, 0.0f);
    track.Key(1.0f, LayoutProperty_MasterAlpha, 1.0f);
    Start();
    RunFrames(layout, 3, 0.25f);
    // The item's master alpha runs from 0 to 1 over one second, so at 0.5 the layout fade is
    // halfway.
    EXPECT_FLOAT_EQ(layout.fade, 0.5f);
}

TEST_F(LayoutKeys, ItemsWithoutLayoutWidePropertiesLeaveTheFadeAlone)
{
    track.Key(0.0f, LayoutProperty_Alpha, 1.0f);
    track.Key(1.0f);
    Start();
    // The fade is set after Start; keys that give no layout-wide property leave it alone during
    // the frames.
    layout.SetFade(0.3f);
    RunFrames(layout, 3, 0.25f);
    EXPECT_FLOAT_EQ(layout.GetFade(), 0.3f);
}

TEST_F(LayoutKeys, ToFrontMovesTheItemToTheEndOfTheDrawingOrder)
{
    // This track is added after "thing", so "thing" starts in the first drawOrder slot.
    Track other = AddTrack(layout, *animation, "other");
    other.Key(0.0f);
    track.Key(0.0f)->toFront = true;
    Start();
    ASSERT_EQ(animation->drawOrder[0], track.animationItem);
    layout.Update(0.1f, nullptr);
    // toFront puts the item in the last slot, and the count stays 2, so the item is moved rather
    // than added again.
    EXPECT_EQ(animation->drawOrder[1], track.animationItem);
    EXPECT_EQ(animation->drawOrder.count(), 2u);
}

TEST_F(LayoutKeys, StartDelayHoldsTheAnimation)
{
    animation->startDelay = 1.0f;
    track.Key(0.0f, LayoutProperty_Rotation, 0.0f);
    track.Key(1.0f, LayoutProperty_Rotation, 100.0f);
    track.item->current.rotation = {-5.0f, 0};
    Start();
    RunFrames(layout, 4, 0.25f); // times 0 .. 0.75
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, -5.0f) << "nothing moves before the delay";
    RunFrames(layout, 3, 0.25f); // 1.0, 1.25, 1.5
    // After the delay the keys run on the time minus the delay: 1.5 - 1 = 0.5, halfway from 0 to
    // 100; before it the item keeps its starting -5.
    EXPECT_FLOAT_EQ(track.animationItem->current.rotation.value, 50.0f);
}

TEST_F(LayoutKeys, ChildrenOfAParentFollowItsPlacement)
{
    Track child = AddTrack(layout, *animation, "child");
    child.animationItem->parent = track.animationItem;
    track.Key(0.0f, LayoutProperty_Position, 100.0f);
    Layout_Key* parentKey = track.section->keys[0];
    parentKey->values.scale = {2.0f, 0};
    parentKey->values.Give(LayoutProperty_Scale);
    parentKey->values.rotation = {90.0f, 0};
    parentKey->values.Give(LayoutProperty_Rotation);
    parentKey->values.anchor[0] = {5.0f, 0};
    parentKey->values.Give(LayoutProperty_Anchor);
    child.Key(0.0f, LayoutProperty_Position, 0.0f);
    child.section->keys[0]->values.position[0] = {10.0f, 0};
    Start();
    layout.Update(0.1f, nullptr);
    // world holds the child's placed position: the parent's translation plus the child's offset
    // scaled and rotated by the parent, giving 90 + 0, 100 + 20 and 100 + 0.
    const float* world = child.animationItem->current.world;
    // T = (100 - 5 * 2, 100, 100); R S (10, 0) = (0, 20).
    EXPECT_NEAR(world[0], 90.0f, 1e-4f);
    EXPECT_NEAR(world[1], 120.0f, 1e-4f);
    EXPECT_NEAR(world[2], 100.0f, 1e-4f);
}
