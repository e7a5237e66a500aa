/*
 * Exercises the layout's assignment language, in which the first character of an assignment string
 * picks an operator or, after '?', a function. Table-driven cases go through RunCases, which seeds
 * variable "v" and compares its text exactly, number format included. Further tests cover the
 * random function, restart values, and writes that stay on their target while operands create
 * variables. The LayoutCommands fixture installs a particle-command hook that records each command
 * into commandsSeen, and TearDown removes the hook. The final test checks that a key assignment
 * keeps its cached target while the variable table grows.
 */
#include "LayoutTestSupport.h"
#include "core/Random.h"
#include "layout/LayoutHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace JX;
using layout_test::text;

namespace {

// One row: "v" is set to before, assignment is applied to it, and after is the exact text
// expected, so "10" and "10.000000" count as different results.
struct Case {
    const char* name;
    const char* before;
    const char* assignment;
    const char* after;
};

// Cases share one variable, so each row overwrites "v" with its own before value rather than
// inheriting the previous row's result.
void RunCases(Layout& layout, const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        layout.GetVariable("v") = c.before;
        layout.ApplyVariable("v", c.assignment);
        EXPECT_EQ(text(layout, "v"), c.after)
            << c.name << ": \"" << c.before << "\" with \"" << c.assignment << "\"";
    }
}

// Named variables that the cases read through "$name" operands.
class LayoutAssignment : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout.GetVariable("two") = "2";
        layout.GetVariable("zero") = "0";
        layout.GetVariable("word") = "abc";
        // Holds the name of another variable, so '?=' can follow it one step ("two") or two steps
        // through "$pointer_name" ("2").
        layout.GetVariable("pointer_name") = "two";
    }

    // A layout with nothing attached; the assignment tests need only its variable table.
    Layout layout {nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(LayoutAssignment, Operators)
{
    // Arithmetic results come back in %f form ("*4" on 2.5 gives "10.000000"), while integer
    // operators give plain digits. Modulo keeps the sign of the left side: -7 % 3 is -1. For ":",
    // 1e30 / 1e-30 = 1e60 saturates to 2147483647. Limits that do not apply, such as "<5" on 3,
    // leave the text untouched. A zero or empty divisor for '%' or ':' leaves the value as it was,
    // but '/' by zero gives "inf".
    const Case cases[] = {
        {"not of zero", "", "!0", "1"},
        {"not of non-zero", "", "!5", "0"},
        {"not of empty", "", "!", "1"},
        {"not of variable", "", "!$two", "0"},
        {"modulo", "17", "%5", "2"},
        {"modulo negative", "-7", "%3", "-1"},
        {"modulo by zero leaves value", "17", "%0", "17"},
        {"modulo by empty leaves value", "17", "%", "17"},
        {"modulo of smallest int by -1", "-2147483648", "%-1", "0"},
        {"multiply", "2.5", "*4", "10.000000"},
        {"multiply by variable", "3", "*$two", "6.000000"},
        {"add to empty", "", "+1", "1.000000"},
        {"add", "1.5", "+2.25", "3.750000"},
        {"add non-numeric", "abc", "+1", "1.000000"},
        {"subtract", "1", "-3", "-2.000000"},
        {"append", "ab", ".cd", "abcd"},
        {"append variable", "x", ".$word", "xabc"},
        {"divide", "7", "/2", "3.500000"},
        {"divide by zero follows float arithmetic", "1", "/0", "inf"},
        {"integer divide truncates", "7", ":2", "3"},
        {"integer divide negative truncates toward zero", "-7", ":2", "-3"},
        {"integer divide by zero leaves value", "7", ":0", "7"},
        {"integer divide by zero variable leaves value", "7", ":$zero", "7"},
        {"integer divide overflow saturates", "1e30", ":1e-30", "2147483647"},
        {"upper limit applies", "7.5", "<5", "5.000000"},
        {"upper limit leaves smaller", "3", "<5", "3"},
        {"set literal", "x", "=+1", "+1"},
        {"set resolves variable", "x", "=$word", "abc"},
        {"set empty", "x", "=", ""},
        {"lower limit applies", "3", ">5", "5.000000"},
        {"lower limit leaves larger", "7", ">5", "7"},
        {"invert", "", "~0.25", "0.750000"},
        {"plain text", "x", "hello", "hello"},
        {"plain variable", "x", "$word", "abc"},
        {"empty text", "x", "", ""},
    };
    RunCases(layout, cases, std::size(cases));
}

TEST_F(LayoutAssignment, Functions)
{
    // Fixed values for the functions that read the layout's own state: "?a" gives step, "?t" gives
    // interpolationFraction, and "?sx"/"?sy" clamp to viewport[0]..viewport[2] and
    // viewport[1]..viewport[3].
    layout.step = 0.1f;
    layout.interpolationFraction = 0.25f;
    layout.viewport[0] = 10.0f;
    layout.viewport[1] = 20.0f;
    layout.viewport[2] = 110.0f;
    layout.viewport[3] = 220.0f;
    // Worked values: "?sx" on 5 gives the lower bound 10, on 500 the upper bound 110, and "?sy" on
    // 221 gives 220. "?c" clamps to 0..1 but leaves "0.5" in its own form. "?l" cuts to a prefix,
    // and a negative count cuts to nothing. Unknown letters, and pointer functions with no
    // pointerOwner, leave "v" as it was.
    const Case cases[] = {
        {"indirect", "", "?=pointer_name", "two"},
        {"indirect through variable", "", "?=$pointer_name", "2"},
        {"indirect to missing", "x", "?=nothing_here", ""},
        {"approach", "0", "?_10", "7.000000"},
        {"step", "", "?a", "0.100000"},
        {"clamp below", "-3", "?c", "0.000000"},
        {"clamp zero", "0", "?c", "0.000000"},
        {"clamp above", "1.5", "?c", "1.000000"},
        {"clamp inside unchanged", "0.5", "?c", "0.5"},
        {"length", "x", "?glhello", "5"},
        {"length of variable", "x", "?gl$word", "3"},
        {"length of nothing", "x", "?gl", "0"},
        {"g without l is unknown", "x", "?gx", "x"},
        {"integer", "3.9", "?i", "3"},
        {"cut", "abcdef", "?l3", "abc"},
        {"cut to zero", "abcdef", "?l0", ""},
        {"cut negative counts as zero", "abcdef", "?l-4", ""},
        {"cut longer keeps", "abc", "?l10", "abc"},
        {"random modulo one", "x", "?r1", "0"},
        {"random modulo zero leaves value", "x", "?r0", "x"},
        {"limit x low", "5", "?sx", "10.000000"},
        {"limit x high", "500", "?sx", "110.000000"},
        {"limit x inside in %f form", "50", "?sx", "50.000000"},
        {"limit y inside in %f form", "100", "?sy", "100.000000"},
        {"limit y low", "20", "?sy", "20.000000"},
        {"limit y high", "221", "?sy", "220.000000"},
        {"s without axis is unknown", "x", "?sz", "x"},
        {"fraction", "", "?t", "0.250000"},
        {"pointer without owner unchanged", "x", "?x", "x"},
        {"pointer delta without owner unchanged", "x", "?yd", "x"},
        {"unknown function", "x", "?q", "x"},
        {"bare question mark", "x", "?", "x"},
    };
    RunCases(layout, cases, std::size(cases));
}

TEST_F(LayoutAssignment, PointerFunctionsReadTheCurrentOwner)
{
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Layout_AnimationItem* owner = animation->CreateItem(nameHash("button"));
    owner->pointerPosition[0] = 30.0f;
    owner->pointerPosition[1] = 40.0f;
    owner->pointerDelta[0] = 1.5f;
    owner->pointerDelta[1] = -2.0f;
    owner->dragOffset[0] = 5.0f;
    owner->dragOffset[1] = 6.0f;
    owner->current.world[0] = 10.0f;
    owner->current.world[1] = 15.0f;
    // Pointer functions read the item set as pointerOwner; these numbers make each derived value
    // distinct.
    layout.pointerOwner = owner;
    // Local is pointer minus world (30 − 10 = 20, 40 − 15 = 25), and follow is pointer plus drag
    // offset (30 + 5 = 35, 40 + 6 = 46).
    const Case cases[] = {
        {"x", "", "?x", "30.000000"},
        {"y", "", "?y", "40.000000"},
        {"x delta", "", "?xd", "1.500000"},
        {"y delta", "", "?yd", "-2.000000"},
        {"x local", "", "?xl", "20.000000"},
        {"y local", "", "?yl", "25.000000"},
        {"x follow", "", "?xr", "35.000000"},
        {"y follow", "", "?yr", "46.000000"},
    };
    RunCases(layout, cases, std::size(cases));
}

TEST_F(LayoutAssignment, RandomStaysBelowTheModulus)
{
    // A fixed seed makes the 50 draws repeatable, so a failure shows up on every run.
    seed(1234);
    for (int i = 0; i < 50; ++i) {
        layout.ApplyVariable("v", "?r6");
        const int n = LayoutTextToInt(layout.GetVariable("v"));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 6);
    }
}

TEST_F(LayoutAssignment, AlsoDefaultSetsTheRestartValue)
{
    // The third argument also records "5" as the value Restart returns to.
    layout.ApplyVariable("v", "5", true);
    layout.ApplyVariable("v", "+1");
    EXPECT_EQ(text(layout, "v"), "6.000000");
    // Restart drops the "+1" and brings back the recorded text exactly as it was given, not in %f
    // form.
    layout.Restart();
    EXPECT_EQ(text(layout, "v"), "5");
}

TEST_F(LayoutAssignment, OperandsCreatingVariablesDoNotMisdirectTheWrite)
{
    // "a_target" sorts wherever its hash falls; resolving the operand creates
    // new variables, which moves slots, and the write must still land on the target.
    for (int i = 0; i < 40; ++i) {
        // A new target and a new operand on each pass. Resolving "$freshN" creates that variable,
        // with empty text, during the write to the target.
        const std::string target = "t" + std::to_string(i);
        const std::string operand = "$fresh" + std::to_string(i);
        layout.ApplyVariable(target.c_str(), ("." + operand).c_str());
        // The target must still hold only what was appended to it. Had the first write landed in
        // another slot, the target would not read exactly "x".
        layout.ApplyVariable(target.c_str(), ".x");
        EXPECT_EQ(text(layout, target.c_str()), "x") << target;
    }
}

namespace {

// Pairs of effect address and command hash, one for each command the hook received, in order of
// arrival.
std::vector<std::pair<uintptr_t, uint32_t>> commandsSeen;

void RecordCommand(RefCounting& effect, uint32_t command)
{
    commandsSeen.emplace_back(reinterpret_cast<uintptr_t>(&effect), command);
}

class LayoutCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        commandsSeen.clear();
        LayoutHooks hooks;
        // Routes particle commands to the recorder. The hooks are global, so TearDown must put the
        // defaults back.
        hooks.particleCommand = &RecordCommand;
        SetLayoutHooks(hooks);
        sparks = layout.CreateItem(nameHash("sparks"));
        sparks->particles = effect;
        plain = layout.CreateItem(nameHash("plain"));
        // From here on, effect is used only as an address, to compare with what the hook records.
        effect->release();
    }
    void TearDown() override { SetLayoutHooks(LayoutHooks()); }

    Layout layout {nullptr, nullptr, nullptr};
    RefCounting* effect = new RefCounting;
    Layout_Item* sparks = nullptr;
    Layout_Item* plain = nullptr;
};

} // namespace

TEST_F(LayoutCommands, KeyCommandSendsToTheItemNamedByAVariable)
{
    layout.GetVariable("which") = "sparks";
    Layout_Key key;
    // A target starting with '!' makes the assignment a command. Its value "$which" resolves to
    // the item's name, "sparks".
    Layout_Variable* assignment = key.AddAssignment("!enable", "$which");
    ASSERT_TRUE(assignment->command);
    key.RunAssignments(layout);
    ASSERT_EQ(commandsSeen.size(), 1u);
    // The hook receives the item's effect and the hash of the command name.
    EXPECT_EQ(commandsSeen[0].first, reinterpret_cast<uintptr_t>(effect));
    EXPECT_EQ(commandsSeen[0].second, nameHash("!enable"));
    EXPECT_FALSE(layout.HasVariable("!enable")) << "a command writes no variable";
}

TEST_F(LayoutCommands, SendCommandFindsItemsDirectlyOrThroughTheAnimation)
{
    // Only "sparks" carries an effect. "plain" has none and "nobody" does not exist, so one record
    // is expected.
    layout.SendCommand("!spawn", "sparks");
    layout.SendCommand("!reset", "plain");
    layout.SendCommand("!reset", "nobody");
    ASSERT_EQ(commandsSeen.size(), 1u) << "items without an effect and unknown names ignore commands";
    EXPECT_EQ(commandsSeen[0].second, nameHash("!spawn"));
}

TEST_F(LayoutCommands, EventAssignmentsNeverSendCommands)
{
    // An assignment applied by hash is a plain write: the '!' name becomes an ordinary variable
    // holding "sparks".
    layout.ApplyVariable(nameHash("!enable"), "sparks", false, nullptr);
    EXPECT_TRUE(commandsSeen.empty());
    EXPECT_EQ(text(layout, "!enable"), "sparks");
}

TEST(LayoutKeyCache, KeyAssignmentsStayOnTargetWhenSlotsMove)
{
    Layout layout(nullptr, nullptr, nullptr);
    Layout_Animation* animation = layout.CreateAnimation(nameHash("main"));
    Layout_AnimationItem* animationItem = animation->CreateItem(nameHash("x"));
    Layout_If* section = animationItem->sections.CreateSection(LayoutCondition_Equal, "", "", nullptr);
    Layout_Key* key = section->CreateKey(0.0f, nameHash("lerp"));
    // An assignment inside a key, run through RunAssignments, so that it uses the key's target
    // cache.
    Layout_Variable* counter = key->AddAssignment("counter", "+1");
    key->RunAssignments(layout);
    // The first run must have filled the cache that the loop below relies on.
    ASSERT_NE(counter->cache, nullptr);
    // Each filler adds a new variable, which can move slots, before the key runs again.
    for (int i = 0; i < 100; ++i) {
        layout.GetVariable(("filler" + std::to_string(i)).c_str());
        key->RunAssignments(layout);
    }
    // One run plus 100 runs gives 101. The empty fillers checked below show that no increment went
    // astray.
    EXPECT_EQ(text(layout, "counter"), "101.000000");
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(layout.GetVariable(("filler" + std::to_string(i)).c_str()).empty()) << i;
}
