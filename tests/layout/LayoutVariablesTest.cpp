/*
 * Tests the sorted variable table behind Layout's variables, along with the text and number
 * conversions the layout relies on. The table keeps its slots ordered by unsigned name hash, finds
 * entries by hash, and refuses new names beyond its capacity while existing ones stay reachable.
 * The Layout tests show how GetVariable, HasVariable, ApplyVariable and ResolveText behave on top
 * of the table, including when a name is refused. The number tests pin down leading-number
 * parsing, six-decimal formatting, saturating truncation and textual equality.
 */
#include "LayoutTestSupport.h"
#include "layout/LayoutNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using namespace JX;
using layout_test::text;

namespace {

// A layout with all three services null, which is enough for variable work.
std::unique_ptr<Layout> MakeLayout()
{
    return std::make_unique<Layout>(nullptr, nullptr, nullptr);
}

} // namespace

// Hashes above 0x7FFFFFFF sort after 500 only under unsigned comparison. Each FindOrCreate reports
// a creation, and 8, which was never inserted, is not found.
TEST(LayoutVariableTable, KeepsSlotsSortedByUnsignedHash)
{
    Layout_VariableTable table;
    const uint32_t hashes[] = {500, 7, 0xFFFFFFF0u, 42, 0x80000000u, 1};
    for (uint32_t hash : hashes) {
        bool created = false;
        ASSERT_NE(table.FindOrCreate(hash, created), nullptr);
        EXPECT_TRUE(created);
    }
    ASSERT_EQ(table.Count(), 6u);
    for (uint32_t i = 1; i < table.Count(); ++i)
        EXPECT_LT(table.At(i - 1).name, table.At(i).name) << "slot " << i;
    for (uint32_t hash : hashes) {
        Layout_Variable* found = table.Find(hash);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, hash);
    }
    EXPECT_EQ(table.Find(8), nullptr);
}

// Inserting 200 between 100 and 300 shifts the 300 slot, and its value, default and command flag
// move with it. The new slot starts empty and is not a command.
TEST(LayoutVariableTable, InsertMovesValuesWithTheirNames)
{
    Layout_VariableTable table;
    bool created = false;
    Layout_Variable* high = table.FindOrCreate(300, created);
    high->value = "three hundred";
    high->defaultValue = "d300";
    high->command = true;
    table.FindOrCreate(100, created)->value = "one hundred";
    Layout_Variable* middle = table.FindOrCreate(200, created);
    EXPECT_TRUE(middle->value.empty());
    EXPECT_TRUE(middle->defaultValue.empty());
    EXPECT_FALSE(middle->command);
    const Layout_Variable* moved = table.Find(300);
    EXPECT_EQ(moved->value, "three hundred");
    EXPECT_EQ(moved->defaultValue, "d300");
    EXPECT_TRUE(moved->command);
    EXPECT_EQ(table.Find(100)->value, "one hundred");
}

// Looking up an existing hash returns the same slot, and FindOrCreate reports no creation.
TEST(LayoutVariableTable, FindingAgainUsesTheSameSlot)
{
    Layout_VariableTable table;
    bool created = false;
    for (uint32_t hash = 10; hash < 20; ++hash)
        table.FindOrCreate(hash, created);
    Layout_Variable* first = table.Find(15);
    EXPECT_EQ(table.Find(15), first);
    EXPECT_EQ(table.FindOrCreate(15, created), first);
    EXPECT_FALSE(created);
}

// Hashes 1, 4, 7 and so on fill the capacity. 2 is new, so it is refused with nullptr and created
// stays false, while 4 is already present and still found.
TEST(LayoutVariableTable, RefusesTheTwoHundredFiftySeventhVariable)
{
    Layout_VariableTable table;
    bool created = false;
    for (uint32_t i = 0; i < Layout_VariableTable::capacity; ++i)
        ASSERT_NE(table.FindOrCreate(i * 3 + 1, created), nullptr) << i;
    EXPECT_EQ(table.FindOrCreate(2, created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(table.Count(), Layout_VariableTable::capacity);
    EXPECT_NE(table.FindOrCreate(4, created), nullptr) << "existing variables stay reachable";
}

// 256 variables fill the table. The 257th name gets an empty scratch text that comes back empty on
// the next read and is never stored, and ApplyVariable cannot create the name either.
TEST(LayoutVariables, RefusedVariableReadsAsAnEmptyScratchText)
{
    auto layout = MakeLayout();
    for (int i = 0; i < 256; ++i)
        layout->SetVariableInt(nameHash(("v" + std::to_string(i)).c_str()), i);
    TString& refused = layout->GetVariable("one_too_many");
    EXPECT_TRUE(refused.empty());
    refused = "written";
    EXPECT_TRUE(layout->GetVariable("one_too_many").empty()) << "writes to the scratch text go nowhere";
    EXPECT_FALSE(layout->HasVariable("one_too_many"));
    layout->ApplyVariable("one_too_many", "+1");
    EXPECT_FALSE(layout->HasVariable("one_too_many"));
    EXPECT_EQ(text(*layout, "v255"), "255");
}

// HasVariable only looks, while GetVariable creates the variable even on a read.
TEST(LayoutVariables, HasVariableNeverCreates)
{
    auto layout = MakeLayout();
    EXPECT_FALSE(layout->HasVariable("never_used"));
    EXPECT_FALSE(layout->HasVariable("never_used"));
    EXPECT_EQ(layout->variables.Count(), 0u);
    EXPECT_TRUE(layout->GetVariable("never_used").empty());
    EXPECT_TRUE(layout->HasVariable("never_used"));
}

TEST(LayoutVariables, SetVariableIntWritesDecimal)
{
    auto layout = MakeLayout();
    layout->SetVariableInt("n", -42);
    EXPECT_EQ(text(*layout, "n"), "-42");
}

// Only a leading $ names a variable, and resolving a missing name creates it empty.
TEST(LayoutVariables, ResolveTextNamesAVariableWithDollar)
{
    auto layout = MakeLayout();
    layout->GetVariable("who") = "me";
    struct Case {
        const char* name;
        const char* input;
        const char* expected;
    } cases[] = {
        {"dollar names a variable", "$who", "me"},
        {"missing variable is empty", "$nobody", ""},
        {"plain text stands for itself", "who", "who"},
        {"dollar later is plain", "a$who", "a$who"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(layout->ResolveText(TString(c.input)).c_str()), c.expected) << c.name;
    EXPECT_TRUE(layout->HasVariable("nobody")) << "resolving creates the variable";
}

// Text is read as a leading number: "1e2" reads as 100 as a float but 1 as an int, and values
// beyond int range saturate.
TEST(LayoutNumbers, ReadLeadingNumbers)
{
    struct Case {
        const char* text;
        float asFloat;
        int asInt;
    } cases[] = {
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"3", 3.0f, 3},
        {"3.75", 3.75f, 3},
        {"-2.5x", -2.5f, -2},
        {" 12", 12.0f, 12},
        {"1e2", 100.0f, 1},
        {"99999999999", 1e11f, INT_MAX},
        {"-99999999999", -1e11f, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LayoutTextToFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(LayoutTextToInt(c.text), c.asInt) << c.text;
    }
}

TEST(LayoutNumbers, WriteSixDecimalsOrIntegers)
{
    TString out;
    LayoutFormatFloat(out, 3.0f);
    EXPECT_EQ(out, "3.000000");
    LayoutFormatFloat(out, -0.5f);
    EXPECT_EQ(out, "-0.500000");
    LayoutFormatInt(out, 3);
    EXPECT_EQ(out, "3");
}

// Truncation goes toward zero, clamps to INT_MAX or INT_MIN, and maps NaN to 0.
TEST(LayoutNumbers, TruncationSaturates)
{
    EXPECT_EQ(LayoutTruncateToInt(2.9), 2);
    EXPECT_EQ(LayoutTruncateToInt(-2.9), -2);
    EXPECT_EQ(LayoutTruncateToInt(1e30), INT_MAX);
    EXPECT_EQ(LayoutTruncateToInt(-1e30), INT_MIN);
    EXPECT_EQ(LayoutTruncateToInt(HUGE_VAL), INT_MAX);
    EXPECT_EQ(LayoutTruncateToInt(std::nan("")), 0);
}

// Equal compares the text, so "3" does not equal "3.000000" even though both read as 3.
TEST(LayoutNumbers, EqualityIsTextual)
{
    auto layout = MakeLayout();
    layout->GetVariable("v") = "3";
    EXPECT_TRUE(layout->Evaluate(nameHash("v"), TString("3"), LayoutCondition_Equal));
    EXPECT_FALSE(layout->Evaluate(nameHash("v"), TString("3.000000"), LayoutCondition_Equal));
}
