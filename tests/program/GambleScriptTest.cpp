// The side games reached through the real program: a lucky poker hand (seed 7 with a
// frustrated player) gambles on the side-game ladder, whose head start lands on the
// roulette rung; "cashin" there starts the card roulette. The popups of the achievements
// unlocked on the way are closed as a person would. Cash stays below the first level's
// threshold, so no level-up screen opens.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;

// Seed 7, frustometer 1: five lucky cards (x2) for the bet of 1; the side-game ladder's head
// start stands on rung 2, the roulette.
const std::string toTheSideGameLadder = "until 10\nwait 1\nclick play\nuntil 18 10\nwait 1\ngame\nclick risk\n"
                                        "until 22 10\nwait 1\nclick continue\nuntil 12 10\nwait 0.5\nkey Enter\n"
                                        "wait 0.1\nprint rung\ngame\n";

class GambleScriptTest : public ScriptTest {
protected:
    void Prepare(long long cash)
    {
        WriteSettings(1024, 576, "1", true);
        WriteGameplay(0, cash, 0.0f, 1.0f);
    }
};

TEST_F(GambleScriptTest, TheSideGameLadderStartsOnTheRouletteRung)
{
    Prepare(200);
    const ScriptRun run = Play(toTheSideGameLadder + "screens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].rank, 10) << "the lucky hand";
    EXPECT_EQ(game[0].win, 2);
    EXPECT_NE(run.out.find("rung=2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 12\n"), std::string::npos) << run.out;
    EXPECT_EQ(game[1].cash, game[0].cash) << "gambling pays nothing";
}

} // namespace
