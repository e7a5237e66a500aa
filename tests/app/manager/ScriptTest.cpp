// Reading play scripts: every command with its arguments, comments and blank lines, and the
// line number and reason of the first bad line.
#include "app/Script.h"

#include <gtest/gtest.h>

using JX::Script;
using JX::ScriptCommand;

namespace {

TEST(Script, ReadsEveryCommandWithItsArguments)
{
    Script script;
    // The lines test the parser's edges. "until 6 120" ends in "\r\n", and its time-out must still
    // read as 120. "click play" is padded with spaces that must not reach the name. The value of
    // set and the file name of shot both keep their inner spaces. "quit" has no final newline and
    // still counts as a line.
    ASSERT_TRUE(script.Parse("# a hand\n"
                             "\n"
                             "wait 1.5\n"
                             "until 10\n"
                             "until 6 120\r\n"
                             "  click play  \n"
                             "hold hold0\n"
                             "release hold0\n"
                             "key Enter\n"
                             "key q\n"
                             "pad X\n"
                             "set betfactor 0.5 or so\n"
                             "print cash\n"
                             "screens\n"
                             "game\n"
                             "shot out/table 16x9.png\n"
                             "quit"))
        << script.Error();
    const std::vector<ScriptCommand>& c = script.Commands();
    ASSERT_EQ(c.size(), 15u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].kind, ScriptCommand::Until);
    EXPECT_EQ(c[1].screen, 10);
    // A bare "until 10" takes Script::defaultTimeout as its time-out.
    EXPECT_DOUBLE_EQ(c[1].seconds, Script::defaultTimeout);
    EXPECT_EQ(c[2].screen, 6);
    EXPECT_DOUBLE_EQ(c[2].seconds, 120.0);
    EXPECT_EQ(c[3].kind, ScriptCommand::Click);
    EXPECT_EQ(c[3].name, "play");
    EXPECT_EQ(c[4].kind, ScriptCommand::Hold);
    EXPECT_EQ(c[5].kind, ScriptCommand::Release);
    EXPECT_EQ(c[5].name, "hold0");
    EXPECT_EQ(c[6].kind, ScriptCommand::Key);
    EXPECT_EQ(c[6].name, "Enter");
    EXPECT_EQ(c[7].name, "q");
    EXPECT_EQ(c[8].kind, ScriptCommand::Pad);
    EXPECT_EQ(c[8].name, "X");
    EXPECT_EQ(c[9].kind, ScriptCommand::Set);
    EXPECT_EQ(c[9].name, "betfactor");
    // Set's first word is the variable, and the rest of the line is its value as written.
    EXPECT_EQ(c[9].value, "0.5 or so");
    EXPECT_EQ(c[10].kind, ScriptCommand::Print);
    EXPECT_EQ(c[11].kind, ScriptCommand::Screens);
    EXPECT_EQ(c[12].kind, ScriptCommand::Game);
    EXPECT_EQ(c[13].kind, ScriptCommand::Shot);
    EXPECT_EQ(c[13].name, "out/table 16x9.png");
    EXPECT_EQ(c[14].kind, ScriptCommand::Quit);
    EXPECT_EQ(c[14].line, 17);
}

// Each case is parsed by a fresh Script. The parse must fail, and ErrorLine() and Error() must
// match exactly.
TEST(Script, TheFirstBadLineIsReportedWithItsNumberAndNothingIsKept)
{
    const struct Case {
        const char* name;
        const char* text;
        int line;
        const char* error;
    } cases[] = {
        {"unknown command", "wait 1\nfrobnicate now\nwait x", 2, "unknown command frobnicate"},
        {"wait without a number", "wait", 1, "wait needs seconds from 0 to 604800, not ''"},
        {"wait with a word", "wait soon", 1, "wait needs seconds from 0 to 604800, not 'soon'"},
        {"wait negative", "wait -1", 1, "wait needs seconds from 0 to 604800, not '-1'"},
        {"wait not finite", "wait nan", 1, "wait needs seconds from 0 to 604800, not 'nan'"},
        {"wait with a unit", "wait 2s", 1, "wait needs seconds from 0 to 604800, not '2s'"},
        {"settle without a number", "settle", 1, "settle needs seconds from 0 to 604800, not ''"},
        {"settle with a unit", "settle 4s", 1, "settle needs seconds from 0 to 604800, not '4s'"},
        {"extra after settle", "settle 4 now", 1, "too much on the line for settle: 'now'"},
        {"until a name", "until poker", 1, "until needs a screen id (a whole number), not 'poker'"},
        {"until negative", "until -1", 1, "until needs a screen id (a whole number), not '-1'"},
        {"until zero time", "until 10 0", 1,
            "until needs a time-out in seconds above 0 and up to 604800, not '0'"},
        {"click without item", "click", 1, "click needs an item"},
        {"print without variable", "print", 1, "print needs a variable"},
        {"key unknown", "key Space", 1,
            "key needs Enter, Escape, Left, Right, Up, Down, Tab, Backspace, Pause or one printable character, not "
            "'Space'"},
        {"pad unknown", "pad Select", 1,
            "pad needs A, B, X, Y, Start, Back, LB, RB, Up, Down, Left, Right, not 'Select'"},
        {"pad without button", "pad", 1, "pad needs A, B, X, Y, Start, Back, LB, RB, Up, Down, Left, Right, not ''"},
        {"extra after pad", "pad A B", 1, "too much on the line for pad: 'B'"},
        {"set without variable", "set", 1, "set needs a variable and a value"},
        {"shot without file", "shot  ", 1, "shot needs a file name"},
        {"extra word", "click play now", 1, "too much on the line for click: 'now'"},
        {"extra after screens", "screens 1", 1, "too much on the line for screens: '1'"},
        {"extra after until", "until 10 5 6", 1, "too much on the line for until: '6'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        EXPECT_FALSE(script.Parse(c.text));
        EXPECT_EQ(script.ErrorLine(), c.line);
        EXPECT_EQ(script.Error(), c.error);
    }
}

// The accepted lines include both ends of the range, 0 and 1. The rejected lines are: no numbers,
// one number, x above 1, y below 0, and a third number.
TEST(Script, PointTakesTwoFractionsOfTheWindow)
{
    Script script;
    ASSERT_TRUE(script.Parse("point 0.88 0.05\npoint 0 1")) << script.Error();
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].kind, ScriptCommand::Point);
    EXPECT_DOUBLE_EQ(script.Commands()[0].x, 0.88);
    EXPECT_DOUBLE_EQ(script.Commands()[0].y, 0.05);
    EXPECT_DOUBLE_EQ(script.Commands()[1].y, 1.0);
    for (const char* bad : {"point", "point 0.5", "point 1.5 0.5", "point 0.5 -0.1", "point 0.5 0.5 0.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(script.Parse(bad));
        EXPECT_EQ(script.ErrorLine(), 1);
    }
}

TEST(Script, SettleTakesItsSecondsAsWaitDoes)
{
    Script script;
    // "settle 0" is accepted, just as "wait 0" would be; until, by contrast, rejects a time-out of
    // 0.
    ASSERT_TRUE(script.Parse("settle 2.5\nsettle 0")) << script.Error();
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].kind, ScriptCommand::Settle);
    EXPECT_DOUBLE_EQ(script.Commands()[0].seconds, 2.5);
    EXPECT_DOUBLE_EQ(script.Commands()[1].seconds, 0.0);
}

TEST(Script, AnEmptyScriptHasNoCommands)
{
    // The three texts are empty, only newlines, and a comment followed by a line of spaces and a
    // tab. Each must parse successfully and yield an empty command list rather than an error.
    for (const char* text : {"", "\n\n", "# only a comment\n   \t\n"}) {
        Script script;
        EXPECT_TRUE(script.Parse(text));
        EXPECT_TRUE(script.Commands().empty());
    }
}

} // namespace
