// The tutorial hints on the poker table, played through the real program: a fresh player sees
// the deal's hint first, whose click deals, then the holds' hint, each pointing at its item and
// saved as shown; a player who has seen them (the same player folder, a second start) does not
// see them again.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;

// A hint has faded in after a second on the table; the click on the deal button dismisses it
// and deals (a hint lets the press it asks for through).
std::string clickPlayAfterTheHint(const std::string& shotName)
{
    return "until 10\nwait 3\nshot " + script_test::shotPath(shotName + ".png") + "\nclick play\nwait 4\ngame\n";
}

// A fresh player's first hand: the deal's hint comes first (the pause button's waits for the
// end of the hand); its click deals, and the holds' hint follows once the reels stop.
const std::string firstHand = "until 10\nwait 1.5\nshot " + script_test::shotPath("hint-first-start.png")
    + "\nhint\nclick play\nwait 4\nhint\ngame\n";

TEST_F(ScriptTest, TheTablesFirstHintHoldsItOnceAndIsNotShownAgain)
{
    WriteSettings(1024, 576, "1");
    const ScriptRun first = PlayWithHints(firstHand);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<GameLine> fresh = gameLines(first.out);
    ASSERT_EQ(fresh.size(), 1u) << first.out;
    EXPECT_EQ(fresh[0].draws, 1) << "the click the hint asked for dealt";
    EXPECT_EQ(fresh[0].cash, 99);
    EXPECT_NE(first.out.find("hint 0 arrow 1\nhint 2 arrow 1\n"), std::string::npos) << first.out;
    const std::string saved = script_test::readFile(DataFolder() / "tutorials.dat");
    for (int shown : {0, 2})
        EXPECT_NE(saved.find("<item id=\"" + std::to_string(shown) + "\" value=\"1\"/>"), std::string::npos)
            << shown << " " << saved;
    EXPECT_NE(saved.find("<item id=\"39\" value=\"0\"/>"), std::string::npos) << "the pause hint waits: " << saved;

    const ScriptRun second = PlayWithHints(clickPlayAfterTheHint("hint-second-start"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<GameLine> seen = gameLines(second.out);
    ASSERT_EQ(seen.size(), 1u) << second.out;
    EXPECT_EQ(seen[0].draws, 1) << "no hint showed: the click dealt";
    EXPECT_EQ(seen[0].cash, 98) << "a bet at each start's deal";
}

} // namespace
