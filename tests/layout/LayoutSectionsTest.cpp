/*
 * Tests how an animation item picks which of its sections runs on each frame: conditions on
 * variables, defaults, numeric and online tests, nested sections, and section clocks with rewind,
 * time sync and switch blend. The fixture declares item "button" both on the layout and in
 * animation "main". Section gives a new section one key at time 0 whose assignment writes a mark
 * into "ran", and Ran reads and empties that variable so each Update is judged on its own. Cases
 * that need fresh variables build a local layout each. The layout gets an OnlinePlayer as its
 * leaderboard object, and the online tests flip its flag.
 */
#include "LayoutTestSupport.h"
#include "layout/LayoutHooks.h"

#include <gtest/gtest.h>

using namespace JX;
using layout_test::number;
using layout_test::RunFrames;

namespace {

// A leaderboard object whose registration answer the test sets directly through registered.
struct OnlinePlayer : LayoutLeaderboards {
    bool registered = false;
    bool IsRegistered() const override { return registered; }
};

class LayoutSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        animation = layout.CreateAnimation(nameHash("main"));
        layout.CreateItem(nameHash("button"));
        button = animation->CreateItem(nameHash("button"));
    }

    // A section whose single key marks which section ran.
    Layout_If* Section(
        int type, const char* id, const char* value, const char* mark, Layout_If* parent = nullptr)
    {
        // A nested section goes into its parent's own list and is created with that parent; any
        // other goes on the button's top level.
        Layout_If_Sections& list = parent ? parent->nested : button->sections;
        Layout_If* section = list.CreateSection(type, id, value, parent);
        // The key at time 0 runs on the section's first frame, so "ran" shows which section was
        // chosen on that frame.
        section->CreateKey(0.0f, nameHash("lerp"))->AddAssignment("ran", mark);
        return section;
    }

    const char* Ran()
    {
        // The text is copied into the member before the variable is emptied, so the returned
        // pointer stays valid after the reset.
        ran = layout.GetVariable("ran").c_str();
        layout.GetVariable("ran") = "";
        return ran.c_str();
    }

    void Start()
    {
        layout.Activate();
        layout.PlayAnimation("main");
    }

    OnlinePlayer player;
    Layout layout {nullptr, nullptr, &player};
    Layout_Animation* animation = nullptr;
    Layout_AnimationItem* button = nullptr;
    std::string ran;
};

} // namespace

TEST_F(LayoutSections, ConditionalSectionOrDefault)
{
    Section(LayoutCondition_Equal, "state", "1", "A");
    // An empty id and value make this section a default that runs when no condition holds.
    Section(LayoutCondition_Equal, "", "", "B");
    Start();
    struct Case {
        const char* state;
        const char* expected;
    } cases[] = {{"1", "A"}, {"2", "B"}, {"", "B"}, {"1.0", "B"}, {"1", "A"}};
    for (const Case& c : cases) {
        layout.GetVariable("state") = c.state;
        layout.Update(0.1f, nullptr);
        EXPECT_STREQ(Ran(), c.expected) << "state " << c.state;
    }
}

TEST_F(LayoutSections, ChoosingRules)
{
    // The cases show that a later default replaces an earlier one, a true condition replaces a
    // default before it, and the first true condition is kept over later ones.
    struct Case {
        const char* name;
        int types[3];
        const char* ids[3];
        const char* expected;
    } cases[] = {
        {"two defaults: the later runs", {0, 0, -1}, {"", "", ""}, "s1"},
        {"a true condition wins after a default", {0, 0, -1}, {"", "yes", ""}, "s1"},
        {"the first true condition wins", {0, 0, 0}, {"yes", "", "yes"}, "s0"},
        {"false conditions change nothing", {0, 0, 0}, {"", "no", "no"}, "s0"},
        {"not equal", {1, 0, -1}, {"no", "", ""}, "s0"},
        {"unknown type is false", {4, -1, -1}, {"yes", "", ""}, ""},
        {"no section runs", {0, -1, -1}, {"no", "", ""}, ""},
    };
    // Each case gets its own layout; types are the raw condition numbers, a negative one ends the
    // list, section i writes "si", and an empty expected string means no section ran.
    for (const Case& c : cases) {
        Layout local(nullptr, nullptr, nullptr);
        Layout_Animation* main = local.CreateAnimation(nameHash("main"));
        Layout_AnimationItem* item = main->CreateItem(nameHash("i"));
        local.GetVariable("yes") = "1";
        local.GetVariable("no") = "0";
        for (int i = 0; i < 3 && c.types[i] >= 0; ++i) {
            Layout_If* section = item->sections.CreateSection(c.types[i], c.ids[i], "1", nullptr);
            section->CreateKey(0.0f, nameHash("lerp"))
                ->AddAssignment("ran", ("s" + std::to_string(i)).c_str());
        }
        local.Activate();
        local.PlayAnimation("main");
        local.Update(0.1f, nullptr);
        EXPECT_STREQ(local.GetVariable("ran").c_str(), c.expected) << c.name;
    }
}

TEST_F(LayoutSections, NumericConditions)
{
    Section(LayoutCondition_Less, "level", "10", "below");
    Section(LayoutCondition_Greater, "level", "10", "above");
    Start();
    struct Case {
        const char* level;
        const char* expected;
    } cases[] = {{"9.5", "below"}, {"10", ""}, {"10.5", "above"}, {"", "below"}, {"abc", "below"}};
    // Less and Greater read the text as a number: 10 is neither below nor above, so nothing runs,
    // and empty or non-numeric text counts as below 10.
    for (const Case& c : cases) {
        layout.GetVariable("level") = c.level;
        layout.Update(0.1f, nullptr);
        EXPECT_STREQ(Ran(), c.expected) << "level " << c.level;
    }
}

TEST_F(LayoutSections, OnlineConditions)
{
    // The hook is a lambda without captures, so the connectivity answer lives in a static it can
    // read, and each case sets it before evaluating.
    static bool internetUp = false;
    LayoutHooks hooks;
    hooks.internetReachable = [] { return internetUp; };
    struct Case {
        int type;
        bool internet;
        bool registered;
        bool expected;
    } cases[] = {
        {LayoutCondition_Internet, false, false, false},
        {LayoutCondition_Internet, true, false, true},
        {LayoutCondition_NoInternet, false, false, true},
        {LayoutCondition_NoInternet, true, false, false},
        {LayoutCondition_OnlineScores, false, true, true},
        {LayoutCondition_OnlineScores, false, false, false},
        {LayoutCondition_NoOnlineScores, false, false, true},
        {LayoutCondition_NoOnlineScores, false, true, false},
    };
    SetLayoutHooks(hooks);
    for (const Case& c : cases) {
        internetUp = c.internet;
        player.registered = c.registered;
        // Evaluate is called directly with the online marker as the variable and empty text, with
        // no section involved.
        EXPECT_EQ(layout.Evaluate(Layout_If::onlineCondition, TString(), c.type), c.expected)
            << "type " << c.type << " internet " << c.internet << " registered " << c.registered;
    }
    // Empty hooks are put back so the test's lambda is not left installed; with them Internet
    // reads false.
    SetLayoutHooks(LayoutHooks());
    EXPECT_FALSE(layout.Evaluate(Layout_If::onlineCondition, TString(), LayoutCondition_Internet))
        << "no connectivity test installed";
    // A layout built without a leaderboard object treats online scores as unavailable.
    Layout withoutBoards(nullptr, nullptr, nullptr);
    EXPECT_FALSE(withoutBoards.Evaluate(Layout_If::onlineCondition, TString(), LayoutCondition_OnlineScores));
    EXPECT_TRUE(
        withoutBoards.Evaluate(Layout_If::onlineCondition, TString(), LayoutCondition_NoOnlineScores));
}

TEST_F(LayoutSections, OnlineSectionsNeverCreateVariables)
{
    // CreateSection is used directly rather than Section, so no "ran" assignment makes a variable,
    // and the id "ignored" is replaced by the online marker.
    Layout_If* section = button->sections.CreateSection(LayoutCondition_OnlineScores, "ignored", "", nullptr);
    EXPECT_EQ(section->conditionVariable, Layout_If::onlineCondition);
    Start();
    layout.Update(0.1f, nullptr);
    // No variables exist after a frame, so evaluating the online section looked nothing up by
    // name.
    EXPECT_EQ(layout.variables.Count(), 0u);
}

TEST_F(LayoutSections, ClocksWithAndWithoutRewind)
{
    // Section a writes its progress toward a key at section time 10 into "progress".
    struct Case {
        const char* name;
        bool rewind;
        float sectionTime;
    } cases[] = {{"without rewind the clock runs on the animation time", false, 2.0f},
        {"with rewind the section starts again", true, 0.0f}};
    for (const Case& c : cases) {
        Layout local(nullptr, nullptr, nullptr);
        Layout_Animation* main = local.CreateAnimation(nameHash("main"));
        Layout_AnimationItem* item = main->CreateItem(nameHash("i"));
        Layout_If* a = item->sections.CreateSection(LayoutCondition_Equal, "pick", "a", nullptr);
        a->rewind = c.rewind;
        a->CreateKey(0.0f, nameHash("lerp"));
        // Section a's key at 10 writes its progress; with the first key at 0, progress * 10 is a's
        // section time.
        a->CreateKey(10.0f, nameHash("lerp"))->AddAssignment("progress", "?t");
        Layout_If* b = item->sections.CreateSection(LayoutCondition_Equal, "pick", "b", nullptr);
        b->CreateKey(0.0f, nameHash("lerp"));
        local.Activate();
        local.PlayAnimation("main");
        local.GetVariable("pick") = "a";
        RunFrames(local, 2, 0.5f); // a at 0 and 0.5
        local.GetVariable("pick") = "b";
        RunFrames(local, 2, 0.5f); // b at 1 and 1.5
        local.GetVariable("pick") = "a";
        local.Update(0.5f, nullptr); // a again at animation time 2
        // Without rewind, a's clock is the animation time, 2 on the last frame, giving 0.2; with
        // rewind it starts again at 0 when a is re-entered, giving 0.
        EXPECT_NEAR(number(local, "progress") * 10.0f, c.sectionTime, 1e-4f) << c.name;
    }
}

TEST_F(LayoutSections, SyncTimeStartsFromTheOwnersLastUpdate)
{
    Layout_If* a = Section(LayoutCondition_Equal, "pick", "a", "A");
    Layout_If* b = Section(LayoutCondition_Equal, "pick", "b", "B");
    b->timeSync = true;
    Start();
    layout.GetVariable("pick") = "a";
    RunFrames(layout, 3, 0.5f); // a at 0, 0.5, 1
    layout.GetVariable("pick") = "b";
    // This frame runs at 1.5, one step after a's last update at 1.
    layout.Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(b->startTime, -1.0f);
    EXPECT_FLOAT_EQ(a->startTime, 0.0f);
}

TEST_F(LayoutSections, SwitchBlendStartsFromTheOldLook)
{
    Layout_If* low = button->sections.CreateSection(LayoutCondition_Equal, "state", "0", nullptr);
    Layout_Key* lowKey = low->CreateKey(0.0f, nameHash("lerp"));
    lowKey->values.position[0] = {0.0f, 0};
    lowKey->values.Give(LayoutProperty_Position);
    Layout_If* high = button->sections.CreateSection(LayoutCondition_Equal, "state", "1", nullptr);
    // Only high has a switch blend, so entering high slides over one second while going back to
    // low jumps.
    high->switchBlendTime = 1.0f;
    Layout_Key* highKey = high->CreateKey(0.0f, nameHash("lerp"));
    highKey->values.position[0] = {100.0f, 0};
    highKey->values.Give(LayoutProperty_Position);
    Start();
    layout.GetVariable("state") = "0";
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(button->current.position[0].value, 0.0f);
    layout.GetVariable("state") = "1";
    // Steps of 0.25 over a one-second blend add 25 each: 25, 50, 75, then 100, which holds once
    // the blend is done.
    const float expected[] = {25.0f, 50.0f, 75.0f, 100.0f, 100.0f};
    for (float x : expected) {
        layout.Update(0.25f, nullptr);
        EXPECT_FLOAT_EQ(button->current.position[0].value, x);
    }
    layout.GetVariable("state") = "0";
    layout.Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(button->current.position[0].value, 0.0f) << "a section without switch blend jumps";
}

TEST_F(LayoutSections, NestedSectionsRunInsteadOfTheirParent)
{
    Layout_If* outer = Section(LayoutCondition_Equal, "mode", "on", "outer");
    // inner sits in outer's nested list, so it can win only while outer's condition holds.
    Section(LayoutCondition_Equal, "sub", "x", "inner", outer);
    Start();
    layout.GetVariable("mode") = "on";
    layout.Update(0.1f, nullptr);
    EXPECT_STREQ(Ran(), "outer");
    layout.GetVariable("sub") = "x";
    layout.Update(0.1f, nullptr);
    EXPECT_STREQ(Ran(), "inner");
    layout.GetVariable("mode") = "off";
    layout.Update(0.1f, nullptr);
    EXPECT_STREQ(Ran(), "") << "the nested section runs only inside its parent";
}

TEST_F(LayoutSections, AnimationResetClearsTheChoices)
{
    Layout_If* a = Section(LayoutCondition_Equal, "", "", "A");
    Start();
    layout.Update(0.1f, nullptr);
    EXPECT_EQ(button->sections.current, a);
    // Reset drops both the chosen section and that section's current key.
    animation->Reset();
    EXPECT_EQ(button->sections.current, nullptr);
    EXPECT_EQ(a->currentKey, nullptr);
}

TEST_F(LayoutSections, SectionsCopyTheEventsDeclaredBeforeThem)
{
    button->events.Add(LayoutEvent_Click, "clicked", "+1", 0);
    button->sounds[LayoutEvent_Click] = nameHash("click");
    // Each section copies the item's events and sounds as they stand when it is created, so first
    // sees only the click event and second also the enter event added after first was made.
    Layout_If* first = button->sections.CreateSection(LayoutCondition_Equal, "", "", nullptr);
    button->events.Add(LayoutEvent_Enter, "entered", "1", 0);
    Layout_If* second = button->sections.CreateSection(LayoutCondition_Equal, "", "", nullptr);
    EXPECT_EQ(first->events.Count(), 1u);
    EXPECT_EQ(second->events.Count(), 2u);
    EXPECT_EQ(first->sounds[LayoutEvent_Click], nameHash("click"));
}
