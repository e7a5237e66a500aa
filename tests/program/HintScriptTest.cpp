// The tutorial hints on the poker table, played through the real program: a fresh player sees
// the first hint, which holds the table until it is dismissed, then every hint of the first
// hand in order, each pointing at its item and saved as shown; a player who has seen them (the
// same player folder, a second start) does not see them again.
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

// A fresh player's first hand: the pause button's hint, then the deal's; the holds' and the
// draw's after the deal, and again after the first draw. A click dismisses each hint; one more
// deals or draws. The reels stop within 4 s.
const std::string firstHand = "until 10\nwait 1.5\nshot " + script_test::shotPath("hint-first-start.png")
    + "\nhint\nclick play\nwait 1.5\nhint\ngame\nclick play\nwait 1\nhint\nclick play\n"
      "wait 4\nhint\nclick play\nwait 1.5\nhint\nclick play\nwait 1\nclick play\n"
      "wait 4\nhint\nclick play\nwait 1.5\nhint\nclick play\nwait 1\nhint\n";

TEST_F(ScriptTest, TheTablesFirstHintHoldsItOnceAndIsNotShownAgain)
{
    WriteSettings(1024, 576, "1");
    const ScriptRun first = PlayWithHints(firstHand);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<GameLine> fresh = gameLines(first.out);
    ASSERT_EQ(fresh.size(), 1u) << first.out;
    EXPECT_EQ(fresh[0].draws, 2) << "the showing hint took the click: no deal";
    EXPECT_EQ(fresh[0].cash, 100);
    std::string hints;
    for (size_t at = first.out.find("hint "); at != std::string::npos; at = first.out.find("hint ", at + 1))
        hints += first.out.substr(at, first.out.find('\n', at) - at + 1);
    EXPECT_EQ(hints,
        "hint 39 arrow 1\nhint 0 arrow 1\nhint none\nhint 2 arrow 1\nhint 4 arrow 1\nhint 3 arrow 1\n"
        "hint 5 arrow 1\nhint none\n");
    const std::string saved = script_test::readFile(DataFolder() / "tutorials.dat");
    for (int shown : {0, 2, 3, 4, 5, 39})
        EXPECT_NE(saved.find("<item id=\"" + std::to_string(shown) + "\" value=\"1\"/>"), std::string::npos)
            << shown << " " << saved;

    const ScriptRun second = PlayWithHints(clickPlayAfterTheHint("hint-second-start"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<GameLine> seen = gameLines(second.out);
    ASSERT_EQ(seen.size(), 1u) << second.out;
    EXPECT_EQ(seen[0].draws, 1) << "no hint showed: the click dealt";
    EXPECT_EQ(seen[0].cash, 98) << "a bet at each start's deal";
}

} // namespace
