// The tutorial hints on the poker table, played through the real program: a fresh player sees
// the first hint, which holds the table until it is dismissed, and a player who has seen it
// (the same player folder, a second start) does not see it again.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;

// A hint has faded in after a second on the table; the click on the deal button either
// dismisses it or deals.
std::string clickPlayAfterTheHint(const std::string& shotName)
{
    return "until 10\nwait 1.5\nshot " + script_test::shotPath(shotName + ".png") + "\nclick play\nwait 4\ngame\n";
}

TEST_F(ScriptTest, TheTablesFirstHintHoldsItOnceAndIsNotShownAgain)
{
    WriteSettings(1024, 576, "1");
    const ScriptRun first = PlayWithHints(clickPlayAfterTheHint("hint-first-start"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<GameLine> fresh = gameLines(first.out);
    ASSERT_EQ(fresh.size(), 1u) << first.out;
    EXPECT_EQ(fresh[0].draws, 2) << "the showing hint took the click: no deal";
    EXPECT_EQ(fresh[0].cash, 100);

    const ScriptRun second = PlayWithHints(clickPlayAfterTheHint("hint-second-start"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<GameLine> seen = gameLines(second.out);
    ASSERT_EQ(seen.size(), 1u) << second.out;
    EXPECT_EQ(seen[0].draws, 1) << "no hint showed: the click dealt";
    EXPECT_EQ(seen[0].cash, 99);
}

} // namespace
