// The layout runtime's edge cases written as layout files and driven through
// the real loader: each table row is a file, a number of frames and what the
// layout must show or hold afterwards.
#include "LayoutEngineSupport.h"
#include "RecordingTest.h"

#include "appcore/Input.h"
#include "data/ScreenMetrics.h"
#include "layout/LayoutHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace JX;
using layout_test::AnimationItem;

namespace {

// Frames of 1/8 s: key times and section clocks land exactly on binary fractions.
constexpr float frameStep = 0.125f;

// A layout loaded from the body of a <layout> element (480 × 270 coordinates, input
// taken at once) and played frame by frame with the engine's input handling.
class FileCase {
public:
    // The layout is loaded in the initializer, after hooks_ has installed the engine's hooks,
    // since members are built in declaration order. A failed load leaves layout_ null, which
    // loaded() reports.
    explicit FileCase(const std::string& body)
        : layout_(layout_test::LoadText(
            ("<layout><coords value='0,0,480,270'/><instant_input/>" + body + "</layout>").c_str()))
    {
    }

    bool loaded() const { return layout_ != nullptr; }
    // Dereferences the layout, so callers check loaded() first.
    Layout& layout() { return *layout_; }

    // Runs frames until the last one has run with the layout's clock at the given time.
    void PlayUntil(float seconds)
    {
        // time is the clock of the next frame. From a new layout at 0, seconds 1.0 runs nine
        // frames, at 0, 0.125 … 1.0, and stops with time at 1.125. The half step keeps the end
        // inclusive, and a time already passed runs no frame.
        while (layout_->time <= seconds + frameStep * 0.5f)
            Frame();
    }

    // One update of a frame step with a fresh input frame and no code taken.
    void Frame()
    {
        input_.beginFrame();
        layout_->Update(frameStep, &input_);
    }

    // Like Frame, but takes one input code into the frame before the update, as the assignment and
    // wheel tests do with Code_Confirm and Code_WheelForward.
    void Code(int code)
    {
        input_.beginFrame();
        input_.takeCode(code);
        layout_->Update(frameStep, &input_);
    }

    Layout_AnimationItem* Named(const char* name) { return AnimationItem(*layout_, name); }
    Layout_AnimationItem* Focused() { return layout_->current->focusedItem; }
    // Answers a copy of the variable's text. Tests write through layout().GetVariable, whose
    // result they assign to.
    std::string Variable(const char* name) { return layout_->GetVariable(name).c_str(); }

private:
    // Declared first, so it is built before layout_ is loaded and destroyed after it, which
    // restores the previous hooks last.
    layout_test::EngineHooks hooks_;
    std::unique_ptr<Layout> layout_;
    Input input_;
};

// The item of a 40 × 40 button at (x, y).
std::string button(const std::string& name, int x, int y, const std::string& alpha = "1")
{
    // alpha is written as given, so it may be a variable reference such as $shown.
    return "<item id='" + name + "'><position value='" + std::to_string(x) + "," + std::to_string(y)
        + "'/><size value='40,40'/><alpha value='" + alpha + "'/></item>";
}

// The button's animation item: its clicks count into NAME_click.
std::string clickable(const std::string& name)
{
    // Each click adds one to NAME_click; on an empty variable that gives 1.000000, as the
    // assignment table shows.
    return "<item value='" + name + "'><on_click id='" + name + "_click' value='+1'/></item>";
}

} // namespace

// ---- Groups, item-less animation items and the focus at activation ----

TEST(LayoutFileCases, GroupChildrenArePlacedFromTheGroupsAnimationValuesEveryFrame)
{
    // The group slides from x 100 to x 200 in one second; its child sits 10 to its right.
    FileCase file(
        "<group id='group'><position value='100,50'/>"
        "<item id='child'><position value='10,0'/><size value='5,5'/><alpha value='1'/></item></group>"
        "<animation><item value='group'>"
        "<key value='0'><position value='100,50'/></key><key value='1'><position value='200,50'/></key>"
        "</item></animation>");
    ASSERT_TRUE(file.loaded());
    const Layout_Item* child = layout_test::Item(file.layout(), "child");
    struct Case {
        const char* name;
        float seconds;
        float x;
    } cases[] = {
        {"first frame, nothing drawn yet", 0.0f, 110.0f},
        {"half way, in the same frame", 0.5f, 160.0f},
        {"at the end", 1.0f, 210.0f},
    };
    // The cases share one file and the clock only moves forward, so the rows must be in rising
    // time order. The child's world x is the group's animated x plus 10; at 0.5 s that is 150 +
    // 10.
    for (const Case& c : cases) {
        file.PlayUntil(c.seconds);
        EXPECT_FLOAT_EQ(child->current.world[0], c.x) << c.name;
        EXPECT_FLOAT_EQ(child->current.world[1], 50.0f) << c.name;
    }
}

TEST(LayoutFileCases, AnimationItemsWithoutLayoutItemTakeNoTouchAndNoFocus)
{
    // "ghost" names no layout item but a key makes it visible and it has a click event.
    FileCase file(button("real", 200, 100)
        + "<animation><item value='ghost'><key value='0'><alpha value='1'/><size value='480,270'/></key>"
          "<on_click id='ghost_click' value='+1'/></item>"
        + clickable("real") + "</animation>");
    ASSERT_TRUE(file.loaded());
    file.Frame();
    Layout_AnimationItem* ghost = file.Named("ghost");
    ASSERT_NE(ghost, nullptr);
    ASSERT_GT(ghost->current.alpha.value, 0.0f);
    // Although ghost is visible and sized by its key, HitTest answers 0 for it.
    EXPECT_EQ(ghost->HitTest(10.0f, 10.0f, nullptr), 0) << "a hit test passes it by";
    struct Case {
        const char* name;
        int direction;
    } cases[] = {{"from the start", 0}, {"forward", 1}, {"backward", -1}};
    // Each direction starts from ghost and must reach real, the only item that can take the focus.
    for (const Case& c : cases) {
        file.layout().current->focusedItem = ghost;
        file.layout().current->CycleFocus(c.direction);
        EXPECT_EQ(file.Focused(), file.Named("real")) << c.name;
    }
    // Clearing the focus makes the wheel's cycle start from the beginning.
    file.layout().current->focusedItem = nullptr;
    file.Code(Input::Code_WheelForward);
    EXPECT_EQ(file.Focused(), file.Named("real")) << "the wheel without a focus cycles from the start";
}

TEST(LayoutFileCases, FocusAtActivationReadsAlphasThatFollowVariables)
{
    struct Case {
        const char* name;
        const char* shown;
        bool focused;
    } cases[] = {
        {"shown by its variable", "1", true},
        {"hidden by its variable", "0", false},
    };
    for (const Case& c : cases) {
        FileCase file("<setvar id='shown' value='" + std::string(c.shown) + "'/>"
            + button("ok", 10, 10, "$shown") + "<animation>" + clickable("ok") + "</animation>");
        ASSERT_TRUE(file.loaded());
        // animations[0] is the file's only animation. Its focus at activation goes to ok only when
        // the variable makes the button's alpha 1.
        EXPECT_EQ(file.layout().animations[0]->focusedItem == file.Named("ok"), c.focused) << c.name;
    }
}

// ---- Animations and alpha ----

TEST(LayoutFileCases, PlayAnimationRules)
{
    // Three animations moving one item by 100 a second: "first" from x 0, "second" from
    // x 1000, "carried" from x 2000 keeping up to 5 s of the clock when it starts.
    std::string body = "<item id='a'><alpha value='1'/></item>";
    // The animation whose name begins with c gets a carry time. Each animation moves a from its
    // start by 1000 over 10 s, which is 100 a second.
    const char* animations[][2] = {{"first", "0"}, {"second", "1000"}, {"carried", "2000"}};
    for (const auto& [name, from] : animations)
        body += std::string("<animation id='") + name + "'>" + (*name == 'c' ? "<carry_time value='5'/>" : "")
            + "<item value='a'><key value='0'><position value='" + from + "'/></key>"
            + "<key value='10'><position value='" + std::to_string(std::atoi(from) + 1000) + "'/></key>"
            + "</item></animation>";
    // One second played, then the call, then one more frame at the clock 1.125.
    struct Case {
        const char* name;
        const char* played;
        const char* current;
        float x;
    } cases[] = {
        {"loading without main plays the first", nullptr, "first", 112.5f},
        {"an unknown name plays the first, which goes on", "nothing", "first", 112.5f},
        {"the current one keeps its time", "first", "first", 112.5f},
        {"another one starts from the beginning", "second", "second", 1000.0f},
        {"a carry time keeps the clock", "carried", "carried", 2112.5f},
    };
    // With the clock at 1.125, first stands at 112.5 and second, restarted, at 1000. carried keeps
    // the clock, giving 2000 + 112.5.
    for (const Case& c : cases) {
        FileCase file(body);
        ASSERT_TRUE(file.loaded());
        file.PlayUntil(1.0f);
        // A null name skips the call, so the row shows what loading chose.
        if (c.played)
            file.layout().PlayAnimation(c.played);
        file.Frame();
        Layout_Animation* current = file.layout().current;
        ASSERT_EQ(current, file.layout().FindAnimation(nameHash(c.current))) << c.name;
        EXPECT_FLOAT_EQ(current->FindItem(nameHash("a"))->current.position[0].value, c.x) << c.name;
    }
}

TEST(LayoutFileCases, ChangeAnimationToTheCurrentOneDoesNothing)
{
    FileCase file("<item id='a'><alpha value='1'/></item><animation><item value='a'>"
                  "<key value='0'><position value='0'/></key>"
                  "<key value='1'><position value='100'/><change_animation value='main'/></key>"
                  "<key value='1'><position value='200'/></key></item></animation>");
    ASSERT_TRUE(file.loaded());
    // Keys of 0, 1 and 1 start at 0, 1 and 2, so at 1.5 a is half way from 100 to 200.
    // change_animation naming main, the running animation, therefore did not restart the clock.
    file.PlayUntil(1.5f);
    EXPECT_FLOAT_EQ(file.Named("a")->current.position[0].value, 150.0f) << "the clock went on";
}

TEST(LayoutFileCases, AlphaDefaults)
{
    struct Case {
        const char* name;
        const char* item;
        const char* keys;
        float alpha;
    } cases[] = {
        {"an item without alpha is invisible", "<item id='x'><size value='10,10'/></item>", "", 0.0f},
        {"a group starts visible", "<group id='x'><item id='child'/></group>", "", 1.0f},
        {"alpha given by a key", "<item id='x'/>", "<key value='0'><alpha value='0.5'/></key>", 0.5f},
    };
    for (const Case& c : cases) {
        FileCase file(std::string(c.item) + "<animation><item value='x'>" + c.keys + "</item></animation>");
        ASSERT_TRUE(file.loaded());
        file.Frame();
        EXPECT_FLOAT_EQ(file.Named("x")->current.alpha.value, c.alpha) << c.name;
        // An item left at alpha 0 must also be missed by a hit test.
        if (c.alpha == 0.0f) {
            EXPECT_EQ(file.Named("x")->HitTest(5.0f, 5.0f, nullptr), 0) << c.name << ": nor hit";
        }
    }
}

// ---- Assignments ----

TEST(LayoutFileCases, AssignmentsOfEventsAndOfTheLoader)
{
    // The value is first given by a setvar outside keys, then the button's click runs the text.
    struct Case {
        // The click's text is an assignment. +1 adds and writes six decimals, and ! negates into 1
        // or 0. ?lN keeps the first N characters. &lt; is the XML escape of <, which limits from
        // above and leaves a smaller value's text untouched. = writes the rest literally, and $
        // copies a variable.
        const char* name;
        const char* start;
        const char* text;
        const char* expected;
    } cases[] = {
        {"+1 on an empty variable", "", "+1", "1.000000"},
        {"!0", "", "!0", "1"},
        {"!1", "", "!1", "0"},
        {"?l3 cuts", "abcdef", "?l3", "abc"},
        {"?l0 empties", "abcdef", "?l0", ""},
        {"&lt;5 limits 7.5", "7.5", "&lt;5", "5.000000"},
        {"&lt;5 leaves 3", "3", "&lt;5", "3"},
        {"=+1 is literal", "x", "=+1", "+1"},
        {"a variable's value", "x", "$other", "copied"},
    };
    for (const Case& c : cases) {
        FileCase file("<setvar id='v' value='" + std::string(c.start)
            + "'/><setvar id='other' value='copied'/>" + button("b", 10, 10)
            + "<animation><item value='b'><on_click id='v' value='" + c.text + "'/></item></animation>");
        ASSERT_TRUE(file.loaded());
        EXPECT_EQ(file.Variable("v"), c.start) << c.name << ": before";
        // Confirm clicks the button, the only clickable item, running its on_click once.
        file.Code(Input::Code_Confirm);
        EXPECT_EQ(file.Variable("v"), c.expected) << c.name;
    }
    // A setvar outside keys is run at loading.
    FileCase loaded("<setvar id='v' value='+1'/>");
    ASSERT_TRUE(loaded.loaded());
    EXPECT_EQ(loaded.Variable("v"), "1.000000") << "a setvar outside keys runs the language too";
    loaded.layout().GetVariable("v") = "9";
    // Restart rewinds the variables to what loading set, so the 9 written just before is replaced.
    loaded.layout().Restart();
    EXPECT_EQ(loaded.Variable("v"), "1.000000") << "and is the value Restart restores";
}

namespace {

// recordCommand is a free function, so the commands it sees go to this file-level vector; the test
// clears it before use.
std::vector<std::pair<uintptr_t, uint32_t>> commandsSeen;

void recordCommand(RefCounting& effect, uint32_t command)
{
    commandsSeen.emplace_back(reinterpret_cast<uintptr_t>(&effect), command);
}

} // namespace

TEST(LayoutFileCases, CommandsGoToTheItemNamedThroughAVariable)
{
    FileCase file("<setvar id='which' value='sparks'/><item id='sparks'/><item id='smoke'/>"
                  "<animation><item value='sparks'><key value='0'><modvar id='!enable' value='$which'/></key>"
                  "<on_click id='!disable' value='sparks'/></item></animation>");
    ASSERT_TRUE(file.loaded());
    // The particle hook is swapped in after loading and put back before the assertions, so a
    // failed assertion cannot leave it installed.
    LayoutHooks hooks = GetLayoutHooks();
    const LayoutHooks saved = hooks;
    hooks.particleCommand = recordCommand;
    SetLayoutHooks(hooks);
    commandsSeen.clear();
    RefCounting* effect = new RefCounting;
    // The effect is attached to sparks, the item $which names, so the key's !enable command is
    // expected to reach it.
    layout_test::Item(file.layout(), "sparks")->particles = effect;
    effect->release();
    file.Frame();
    file.Frame();
    SetLayoutHooks(saved);
    // Two frames give two commands, both from the key's !enable. The on_click !disable needs a
    // click, and no input is given.
    ASSERT_EQ(commandsSeen.size(), 2u) << "a key's assignment runs every frame";
    EXPECT_EQ(commandsSeen[0], std::make_pair(reinterpret_cast<uintptr_t>(effect), nameHash("!enable")));
    EXPECT_FALSE(file.layout().HasVariable("!enable")) << "a command writes no variable";
}

// ---- Keys ----

TEST(LayoutFileCases, KeyTimes)
{
    // Each file moves the item "x" along x; some set variables on the way (the
    // "set" column, written by the game at its time).
    struct Case {
        // A key's value is the time since the previous key, so keys 0, 1, 1 start at 0, 1 and 2.
        // In case two the keys start at 0, 1 and 4, so 1.0 lies a quarter of the way to 400. A
        // time_offset of -2 on the key starting at 3 sends the clock back to 1. So 3.5 plays as
        // 1.5, a quarter of the way from 100 to 300 (150), and 5.25 plays as 1.25 (125).
        const char* name;
        const char* keys;
        float setAt;
        const char* set;
        float seconds;
        float x;
    } cases[] = {
        {"keys 0, 1, 1 start at 0, 1 and 2: half way to the third at 1.5",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/></key>"
            "<key value='1'><position value='300'/></key>",
            -1, "", 1.5f, 200.0f},
        {"a property missing from an inner key follows the line between its neighbours",
            "<key value='0'><position value='0'/></key><key value='1'><alpha value='1'/></key>"
            "<key value='3'><position value='400'/></key>",
            -1, "", 1.0f, 100.0f},
        {"a time offset of -2 at 3 loops between 1 and 3 (at 3.5)",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/></key>"
            "<key value='2'><position value='300'/><time_offset value='-2'/></key>",
            -1, "", 3.5f, 150.0f},
        {"the loop goes on (at 5.25)",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/></key>"
            "<key value='2'><position value='300'/><time_offset value='-2'/></key>",
            -1, "", 5.25f, 125.0f},
        {"wait_for holds the key until the variable matches",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/>"
            "<wait_for id='go' value='1'/></key><key value='1'><position value='200'/></key>",
            -1, "", 3.0f, 100.0f},
        {"after the wait the following keys keep their spacing",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/>"
            "<wait_for id='go' value='1'/></key><key value='1'><position value='200'/></key>",
            3.0f, "go=1", 3.5f, 150.0f},
        {"wait_for compares texts exactly",
            "<key value='0'><position value='0'/></key><key value='1'><position value='100'/>"
            "<wait_for id='go' value='1'/></key><key value='1'><position value='200'/></key>",
            1.0f, "go=1.000000", 3.0f, 100.0f},
        {"hard keeps the values until the end",
            "<interpolation value='hard'/><key value='0'><position value='0'/></key>"
            "<key value='1'><position value='100'/></key>",
            -1, "", 0.875f, 0.0f},
        {"hard jumps when the next key is reached",
            "<interpolation value='hard'/><key value='0'><position value='0'/></key>"
            "<key value='1'><position value='100'/></key>",
            -1, "", 1.0f, 100.0f},
        {"a spline runs the curve from the next key to the one after it (0, 100, 200 at 0.5)",
            "<interpolation value='spline'/><key value='0'><position value='0'/></key>"
            "<key value='1'><position value='100'/></key><key value='1'><position value='200'/></key>",
            -1, "", 0.5f, 156.25f},
    };
    // wait_for holds x at 100 until go reads exactly 1. Written before the frame at 3, it lets the
    // next key come a second later, so 3.5 gives 150. The text 1.000000 never matches.
    for (const Case& c : cases) {
        FileCase file("<item id='x'><alpha value='1'/></item><animation><item value='x'>"
            + std::string(c.keys) + "</item></animation>");
        ASSERT_TRUE(file.loaded());
        // setAt -1 means no write. Otherwise the frames up to one step before setAt are played,
        // then the name=value text, split at '=', is written, so the frame at setAt is the first
        // to see it.
        if (c.setAt >= 0.0f) {
            file.PlayUntil(c.setAt - frameStep);
            const std::string set(c.set);
            const size_t equals = set.find('=');
            file.layout().GetVariable(set.substr(0, equals).c_str()) = set.substr(equals + 1).c_str();
        }
        file.PlayUntil(c.seconds);
        EXPECT_FLOAT_EQ(file.Named("x")->current.position[0].value, c.x) << c.name;
    }
}

TEST(LayoutFileCases, KeyAssignmentsRunEveryFrameWhileTheKeyIsCurrentOrNext)
{
    // Frames at 0, 1/8, ... 1.5: the first key is current for 8 frames, then the second
    // (the next one until then) for 5 more; "literal" is set again after the game wrote it.
    FileCase file("<item id='x'/><animation><item value='x'>"
                  "<key value='0'><modvar id='first' value='+1'/></key>"
                  "<key value='1'><modvar id='second' value='+1'/><setvar id='literal' value='+1'/></key>"
                  "</item></animation>");
    ASSERT_TRUE(file.loaded());
    file.PlayUntil(1.0f);
    file.layout().GetVariable("literal") = "changed";
    file.PlayUntil(1.5f);
    EXPECT_EQ(file.Variable("first"), "8.000000");
    EXPECT_EQ(file.Variable("second"), "13.000000");
    // A setvar inside a key writes +1 as literal text, unlike the setvar outside keys that the
    // assignment test sees run.
    EXPECT_EQ(file.Variable("literal"), "+1");
}

// ---- Sections ----

TEST(LayoutFileCases, SectionChoice)
{
    // Each section puts the item at its own x: A at 1, B at 2 (C at 3 where there is one).
    struct Case {
        const char* name;
        const char* sections;
        const char* state;
        float x;
    } cases[] = {
        {"A if state is 1", "<if id='state' value='1'>A</if><if>B</if>", "1", 1.0f},
        {"else the default B after it", "<if id='state' value='1'>A</if><if>B</if>", "2", 2.0f},
        {"of two defaults the later", "<if>A</if><if>B</if>", "1", 2.0f},
        {"a true condition wins after a default", "<if>A</if><if id='state' value='1'>B</if>", "1", 2.0f},
        {"ifnot", "<ifnot id='state' value='1'>A</ifnot><if>B</if>", "2", 1.0f},
        {"ifle 10 runs at 9.5", "<ifle id='state' value='10'>A</ifle><if>B</if>", "9.5", 1.0f},
        {"ifle 10 stops at 10", "<ifle id='state' value='10'>A</ifle><if>B</if>", "10", 2.0f},
        {"ifgt", "<ifgt id='state' value='10'>A</ifgt><if>B</if>", "10.5", 1.0f},
        {"if_onlinescores without a score store is false", "<if_onlinescores>A</if_onlinescores><if>B</if>",
            "", 2.0f},
        {"ifnot_onlinescores without a score store is true",
            "<ifnot_onlinescores>A</ifnot_onlinescores><if>B</if>", "", 1.0f},
        {"keys before a section form their own implicit one",
            "<key value='0'><position value='3'/></key><if id='state' value='1'>A</if>", "2", 3.0f},
        {"no section holds: the item keeps its values", "<if id='state' value='1'>A</if>", "2", 0.0f},
    };
    // The rows show that the later of two holding sections wins, that ifle takes 9.5 but not 10,
    // and that the score sections treat a missing score store as false. In the last row no section
    // holds, so x stays at 0.
    for (const Case& c : cases) {
        std::string sections = c.sections;
        // Replaces the letter after > with a key at time 0 setting x to the digit; x[1] is the '1'
        // of ">1<". A letter absent from the row is skipped.
        for (const auto& [mark, x] : {std::pair {">A<", ">1<"}, std::pair {">B<", ">2<"}}) {
            const size_t at = sections.find(mark);
            if (at != std::string::npos)
                sections.replace(
                    at + 1, 1, std::string("<key value='0'><position value='") + x[1] + "'/></key>");
        }
        FileCase file("<setvar id='state' value='" + std::string(c.state) + "'/><item id='x'/>"
            + "<animation><item value='x'>" + sections + "</item></animation>");
        ASSERT_TRUE(file.loaded()) << c.name;
        // Keys at time 0 take effect in the first frame.
        file.Frame();
        EXPECT_FLOAT_EQ(file.Named("x")->current.position[0].value, c.x) << c.name;
    }
}

TEST(LayoutFileCases, SectionClocksWithAndWithoutRewind)
{
    // The section "on" moves x from 0 by 100 a second; "off" holds x at -1. The state
    // turns on at 0.5 s, off at 1 s and on again at 1.5 s; x is read at 1.75 s.
    struct Case {
        const char* name;
        const char* flags;
        float x;
    } cases[] = {
        {"without rewind the section runs on the animation clock", "", 175.0f},
        {"with rewind it starts again from its first key", "<rewind/>", 25.0f},
    };
    for (const Case& c : cases) {
        FileCase file("<item id='x'/><animation><item value='x'><if id='on' value='1'>" + std::string(c.flags)
            + "<key value='0'><position value='0'/></key><key value='10'><position value='1000'/></key></if>"
              "<if><key value='0'><position value='-1'/></key></if></item></animation>");
        ASSERT_TRUE(file.loaded());
        const std::pair<float, const char*> writes[] = {{0.5f, "1"}, {1.0f, "0"}, {1.5f, "1"}};
        for (const auto& [time, value] : writes) {
            file.PlayUntil(time - frameStep);
            file.layout().GetVariable("on") = value;
        }
        file.PlayUntil(1.75f);
        // Without rewind, "on" reads the animation clock: 1.75 s gives 175. With rewind it
        // restarted at 1.5 s, so 0.25 s gives 25.
        EXPECT_FLOAT_EQ(file.Named("x")->current.position[0].value, c.x) << c.name;
    }
}

// ---- Viewport ----

namespace {

// The render layer on the recording driver with the window of the case.
class LayoutFileViewport : public RecordingTest {
protected:
    // Puts default metrics and the design aspect back before the driver is torn down, so later
    // tests do not inherit this window.
    void TearDown() override
    {
        RAL::setScreenMetrics(ScreenMetrics(), 0.0f);
        RAL::fitViewport(RAL::designAspect, false);
        RecordingTest::TearDown();
    }

    // The window width is also passed as the float second argument. fullWindow comes from the
    // loaded layout.
    void UseWindow(int width, int height, bool fullWindow)
    {
        RAL::setScreenMetrics(ScreenMetrics::forWindow(width, height, 240), static_cast<float>(width));
        RAL::fitViewport(RAL::designAspect, fullWindow);
    }
};

} // namespace

// With a 640-high window, 1920 wide is twice the design's 1.5 aspect, so the viewport widens to
// 960 units, from -240 to 720, with 0 to 320 in height. Right and bottom place x at 720 - 20 = 700
// and y at 320 + 10 = 330. Centre gives 240 - 20 and 160 + 10; left and top give -240 - 20 and 0 +
// 10. 960 × 640 has the design's shape, so nothing widens and right gives 480 - 20.
TEST_F(LayoutFileViewport, FullWindowWidensTheViewportAndAlignedItemsFollowItsEdges)
{
    // A 480 × 320 design; the item sits 20 left of the horizontal alignment point, 10 below the vertical one.
    struct Case {
        const char* name;
        const char* layout;
        const char* align;
        int windowWidth;
        float viewport[4];
        float x;
        float y;
    } cases[] = {
        {"a window twice as wide: x widened, right edge", "<full_window/>",
            "<pos_halign value='right'/><pos_valign value='bottom'/>", 1920, {-240, 0, 720, 320}, 700, 330},
        {"centred", "<full_window/>", "<pos_halign value='center'/><pos_valign value='center'/>", 1920,
            {-240, 0, 720, 320}, 220, 170},
        {"any other name is the left and top edge", "<full_window/>",
            "<pos_halign value='left'/><pos_valign value='top'/>", 1920, {-240, 0, 720, 320}, -260, 10},
        {"without full_window the design stays", "", "<pos_halign value='right'/>", 1920, {0, 0, 480, 320},
            460, 10},
        {"a window of the design's shape", "<full_window/>", "<pos_halign value='right'/>", 960,
            {0, 0, 480, 320}, 460, 10},
    };
    for (const Case& c : cases) {
        // Hooks are installed for each case, inside the loop, before the layout is loaded.
        layout_test::EngineHooks hooks;
        auto layout = layout_test::LoadText((std::string("<layout><coords value='0,0,480,320'/>") + c.layout
            + "<item id='x'><position value='-20,10'/>" + c.align
            + "</item><animation><item value='x'/></animation></layout>")
                                                .c_str());
        ASSERT_TRUE(layout);
        // The window is set after loading because it needs the layout's fullWindow flag, and
        // before the update that computes the viewport and the positions.
        UseWindow(c.windowWidth, 640, layout->fullWindow);
        layout->Update(frameStep, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(layout->viewport[i], c.viewport[i]) << c.name << ", viewport " << i;
        const float* world = AnimationItem(*layout, "x")->current.world;
        EXPECT_FLOAT_EQ(world[0], c.x) << c.name;
        EXPECT_FLOAT_EQ(world[1], c.y) << c.name;
    }
}
