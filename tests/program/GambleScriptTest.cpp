// The side games reached through the real program: a lucky poker hand (seed 7 with a
// frustrated player) gambles on the side-game ladder, whose head start lands on the
// roulette rung; "cashin" there starts the card roulette. The popups of the achievements
// unlocked on the way are closed as a person would; red wins there and is collected. Cash stays below the first level's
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

// Seed 7 goes on: red (bet 1, payout 1) wins; "cashin" on the win screen pays bet x mult1 x
// mult2 once, on the way to the table, and starts the next hand with both multipliers at 1.
TEST_F(GambleScriptTest, ARouletteWinIsCollectedOnceAtTheTable)
{
    Prepare(200);
    const ScriptRun run = Play(toTheSideGameLadder + "click cashin\nuntil 22 10\nwait 1\nclick continue\nwait 1\n"
        + "until 22 5\nwait 1\nclick continue\nuntil 16 10\nwait 1\nset bet red_1\nwait 0.2\nclick start\n"
        + "until 23 20\nwait 1\nscreens\ngame\nclick cashin\nuntil 10 10\nwait 1\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 4u) << run.out;
    EXPECT_NE(run.out.find("screens 16 23\n"), std::string::npos) << run.out;
    const GameLine& won = game[2];
    EXPECT_EQ(won.mult1, 2);
    EXPECT_EQ(won.mult2, 2) << "red pays 1 onto the second multiplier";
    EXPECT_EQ(won.win, won.bet * won.mult1 * won.mult2);
    EXPECT_EQ(won.cash, game[0].cash) << "nothing paid before collecting";
    const GameLine& table = game[3];
    EXPECT_EQ(table.cash, won.cash + won.win) << "the win is paid once";
    EXPECT_EQ(table.mult1, 1);
    EXPECT_EQ(table.mult2, 1);
}

} // namespace
