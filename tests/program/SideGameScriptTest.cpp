// Every side game reached from a poker win through the real program and played to a win and
// to a loss, as a person plays them with the mouse: seed 7 with a frustrated player deals five
// lucky cards, "risk" opens the side-game ladder on the roulette rung (rung 2), and presses
// timed to the needle's upper half climb to blackjack (rung 3), higher or lower (rung 4) and
// find the queen (rung 5, which starts it without a choice). A win is collected at the table
// (bet × multiplier × multiplier2, paid once); a loss drains through the loss screen back to
// the table with the win gone; a loss of the last cash ends on the bankrupt screen. Each side
// game is photographed in play at 16:9 (the wins) and at 4:3 (the losses). The roulette is
// also played with the achievement pop-up the way there earns (one listing both achievements
// of entering it), closed as a person would.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

// The hand (win 2) and the side-game ladder standing on the roulette rung.
const std::string toTheSideGameLadder = "until 10\nwait 1\nclick play\nuntil 18 10\nwait 1\ngame\nclick risk\n"
                                        "until 12 10\nwait 0.5\nkey Enter\nwait 0.1\n";

// Presses one rung up each, each landing at needle 0.78 (the needle sweeps twice a second):
// with the frustometer at 0.5 after the lucky hand this seed wins them all.
std::string climb(int rungs)
{
    if (rungs == 0)
        return "";
    std::string script = "wait 0.1\nclick risk\n";
    for (int i = 1; i < rungs; ++i)
        script += "wait 1.3833\nclick risk\n";
    return script + "wait 1\n";
}

// The side game opened from the rung the ladder stands on ("cashin" there starts it).
std::string start(int rungs, int screen)
{
    const std::string entry = rungs < 3 ? "print rung\nclick cashin\n" : "";
    return toTheSideGameLadder + climb(rungs) + entry + "until " + std::to_string(screen) + " 10\n";
}

// After a win: the result screen over the side game, the game line there, then "cashin" and
// the game line at the table.
const std::string collect = "wait 1\nscreens\ngame\nclick cashin\nuntil 10 10\nwait 1\ngame\n";
// After a loss: the loss screen over the side game, then the table and its game line.
const std::string drain = "screens\nuntil 10 10\nwait 1\nscreens\ngame\n";

class SideGameScriptTest : public ScriptTest {
protected:
    void Prepare(bool wide, long long cash = 200)
    {
        WriteSettings(1024, wide ? 576 : 768, "1", true);
        WriteGameplay(0, cash, 0.0f, 1.0f);
    }
    // Achievements earned on the way would pop up over the side games; these scripts are
    // about the games, so they play without the pop-ups.
    ScriptRun PlayGame(const std::string& script) { return Play(script, {"--no-popups"}); }

    // The lines of a collected win: the hand, the result screen, the table.
    void ExpectCollected(const ScriptRun& run, int screen, long long multiplier2)
    {
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<GameLine> game = gameLines(run.out);
        ASSERT_EQ(game.size(), 3u) << run.out;
        EXPECT_NE(run.out.find("screens " + std::to_string(screen) + " 23\n"), std::string::npos) << run.out;
        const GameLine& hand = game[0];
        const GameLine& won = game[1];
        EXPECT_EQ(won.mult1, hand.mult1);
        EXPECT_EQ(won.mult2, multiplier2);
        EXPECT_EQ(won.win, won.bet * won.mult1 * won.mult2);
        EXPECT_EQ(won.cash, hand.cash) << "nothing paid before collecting";
        const GameLine& table = game[2];
        EXPECT_EQ(table.cash, won.cash + won.win) << "the win is paid once";
        EXPECT_EQ(table.mult1, 1);
        EXPECT_EQ(table.mult2, 1);
    }
    // The lines of a lost side game: the hand, then the table after the loss screen.
    void ExpectLost(const ScriptRun& run, int screen)
    {
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<GameLine> game = gameLines(run.out);
        ASSERT_EQ(game.size(), 2u) << run.out;
        EXPECT_NE(run.out.find("screens " + std::to_string(screen) + " 24\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("screens 10\n"), std::string::npos) << run.out;
        const GameLine& table = game[1];
        EXPECT_EQ(table.cash, game[0].cash) << "the bet went at the deal; the win is lost";
        EXPECT_EQ(table.mult1, 1);
        EXPECT_EQ(table.mult2, 1);
        EXPECT_EQ(table.draws, 2) << "the table waits for the next deal";
    }
};

// The first card turns up as the game opens; the buttons take presses once it stands.
const std::string card = "click card\nwait 6\n";

TEST_F(SideGameScriptTest, BlackjackTiedAtNineteenIsWonAndAddsTwoToTheSecondMultiplier)
{
    Prepare(true);
    const ScriptRun run = PlayGame(start(1, 14) + "wait 5\n" + card + card + shotLine("16x9-blackjack") + card + card + card
        + "print score0\nprint score1\nclick rest\nuntil 23 10\n" + collect);
    EXPECT_NE(run.out.find("rung=3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("score0=19\nscore1=19\n"), std::string::npos) << "a tie goes to the player: " << run.out;
    ExpectCollected(run, 14, 3);
}

TEST_F(SideGameScriptTest, BlackjackStandingOnSevenAgainstNineLoses)
{
    Prepare(false);
    const ScriptRun run = PlayGame(start(1, 14) + "wait 5\n" + card + card + shotLine("4x3-blackjack")
        + "print score0\nprint score1\nclick rest\nuntil 24 10\n" + drain);
    EXPECT_NE(run.out.find("score0=7\nscore1=9\n"), std::string::npos) << run.out;
    ExpectLost(run, 14);
}

// The same card comes up whichever arrow is pressed: "higher" wins, "lower" loses.
TEST_F(SideGameScriptTest, HigherOrLowerWonAddsOneToTheSecondMultiplier)
{
    Prepare(true);
    const ScriptRun run
        = PlayGame(start(2, 13) + "wait 8\n" + shotLine("16x9-higher-lower") + "click higher\nuntil 23 10\n" + collect);
    EXPECT_NE(run.out.find("rung=4\n"), std::string::npos) << run.out;
    ExpectCollected(run, 13, 2);
}

// Escape opens the options over every side game, as at the table.
TEST_F(SideGameScriptTest, EscapeOpensTheOptionsInBlackjackAndInHigherOrLower)
{
    for (const auto& [rungs, screen] : {std::pair {1, 14}, std::pair {2, 13}}) {
        SCOPED_TRACE(screen);
        Prepare(true);
        const ScriptRun run = PlayGame(start(rungs, screen) + "wait 5\nkey Escape\nuntil 5 5\nscreens\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("screens " + std::to_string(screen) + " 5\n"), std::string::npos) << run.out;
        std::filesystem::remove_all(DataFolder());
    }
}

TEST_F(SideGameScriptTest, HigherOrLowerLost)
{
    Prepare(false);
    const ScriptRun run
        = PlayGame(start(2, 13) + "wait 8\n" + shotLine("4x3-higher-lower") + "click lower\nuntil 24 10\n" + drain);
    ExpectLost(run, 13);
}

// The top rung starts find the queen at once; this seed's shuffle leaves the queen in the middle.
TEST_F(SideGameScriptTest, TheQueenFoundAddsOneToTheSecondMultiplier)
{
    Prepare(true);
    const ScriptRun run = PlayGame(start(3, 15) + "wait 2\nclick start\nwait 2\n" + shotLine("16x9-find-the-queen")
        + "wait 6\nclick card1\nuntil 23 10\n" + collect);
    ExpectCollected(run, 15, 2);
}

TEST_F(SideGameScriptTest, AnotherCardThanTheQueenLoses)
{
    Prepare(false);
    const ScriptRun run = PlayGame(start(3, 15) + "wait 2\nclick start\nwait 2\n" + shotLine("4x3-find-the-queen")
        + "wait 6\nclick card0\nuntil 24 10\n" + drain);
    ExpectLost(run, 15);
}

TEST_F(SideGameScriptTest, TheRouletteLostOnRed)
{
    Prepare(false);
    const ScriptRun run = PlayGame(start(0, 16) + "wait 1\nset bet red_1\nwait 0.2\nclick start\nwait 1\n"
        + shotLine("4x3-roulette") + "until 24 20\n" + drain);
    EXPECT_NE(run.out.find("rung=2\n"), std::string::npos) << run.out;
    ExpectLost(run, 16);
}

TEST_F(SideGameScriptTest, LosingTheLastCashInASideGameEndsOnTheBankruptScreen)
{
    Prepare(true, 1);
    const ScriptRun run = PlayGame(start(1, 14) + "wait 5\n" + card + card
        + "click rest\nuntil 24 10\nscreens\ngame\nuntil 6 20\nscreens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].cash, 0) << "the last cash went on the hand's bet";
    EXPECT_NE(run.out.find("screens 14 24\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 6\n"), std::string::npos) << run.out;
}

// The same hand with the pop-ups: each is closed with "continue" before the game goes on.
const std::string toTheSideGameLadderPastThePopUps = "until 10\nwait 1\nclick play\nuntil 18 10\nwait 1\ngame\n"
                                                     "click risk\nuntil 22 10\nwait 1\nclick continue\n"
                                                     "until 12 10\nwait 0.5\nkey Enter\nwait 0.1\nprint rung\ngame\n";

TEST_F(SideGameScriptTest, TheSideGameLadderStartsOnTheRouletteRung)
{
    Prepare(true);
    const ScriptRun run = Play(toTheSideGameLadderPastThePopUps + "screens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].rank, 10) << "the lucky hand";
    EXPECT_EQ(game[0].win, 2);
    EXPECT_NE(run.out.find("rung=2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 12\n"), std::string::npos) << run.out;
    EXPECT_EQ(game[1].cash, game[0].cash) << "gambling pays nothing";
}

// Red (bet 1, payout 1) wins; "cashin" on the win screen pays bet × mult1 × mult2 once, on the
// way to the table, and starts the next hand with both multipliers at 1.
TEST_F(SideGameScriptTest, ARouletteWinIsCollectedOnceAtTheTable)
{
    Prepare(true);
    const ScriptRun run = Play(toTheSideGameLadderPastThePopUps
        // Entering the roulette earns two achievements: one pop-up lists both.
        + "click cashin\nuntil 22 10\nwait 1\nprint arch_count\nclick continue\n"
        + "until 16 10\nwait 1\nset bet red_1\nwait 0.2\nclick start\n"
        + "until 23 20\nwait 1\nscreens\ngame\nclick cashin\nuntil 10 10\nwait 1\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("arch_count=2\n"), std::string::npos) << run.out;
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

// A press (Enter, the pad's A or a click) while a side game spins, shuffles, deals or
// counts up settles it at once, and the game ends as it ends unhurried in the tests above: the
// roulette lost on red, "higher" won, the queen found in the middle, blackjack's first card a
// 5. Each press comes while the game is busy and so does nothing else: the click on a card
// during the shuffle picks no card, and Enter on the win screen collects nothing.
TEST_F(SideGameScriptTest, APressSettlesASideGameAtOnceWithTheSameResult)
{
    const struct Case {
        const char* name;
        bool wide;
        std::string script;
        const char* expected;
    } cases[] = {
        {"roulette", false,
            start(0, 16) + "wait 1\nset bet red_1\nwait 0.2\nclick start\nwait 0.5\nkey Enter\nuntil 24 0.5\nscreens\n",
            "screens 16 24\n"},
        {"higher or lower", true,
            start(2, 13) + "wait 0.5\npad A\nwait 0.3\nclick higher\nwait 0.3\npad A\nuntil 23 0.5\n"
                "wait 0.3\npad A\nwait 0.1\nprint winsuminc\nscreens\n" + shotLine("16x9-pad-side-game-win"),
            // The whole win at once (it counts up from 2 $), and the win screen still open.
            "4 $\nscreens 13 23\n"},
        {"find the queen", true,
            start(3, 15) + "wait 2\nclick start\nwait 0.5\nclick card0\nwait 0.2\nclick card1\nwait 0.2\nkey Enter\n"
                "until 23 0.5\nscreens\n",
            "screens 15 23\n"},
        {"blackjack", true, start(1, 14) + "wait 5\nclick card\nwait 0.2\npad A\nwait 0.1\nprint score0\n"
                + shotLine("16x9-pad-blackjack"),
            "score0=5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.wide);
        const ScriptRun run = PlayGame(c.script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        std::filesystem::remove_all(DataFolder());
    }
}

// A game controller's X and Y do in a side game what they do at the table: Y opens the pay
// table (the status bar's button), which B closes with the gamble still on; X presses the main
// button (blackjack's card) or, where two choices are equal (higher or lower), the focused one.
TEST_F(SideGameScriptTest, PadXAndYActInTheSideGamesAsAtTheTable)
{
    Prepare(true);
    const ScriptRun blackjack
        = PlayGame(start(1, 14) + "wait 5\npad X\nwait 6\nprint score0\npad Y\nuntil 19 5\nwait 0.5\n"
            + shotLine("16x9-blackjack-pay-table")
            + "screens\npad B\nuntil 14 5\nwait 0.5\nscreens\npad X\nwait 6\nprint score0\n");
    ASSERT_EQ(blackjack.exitCode, 0) << blackjack.err;
    // The first card, the pay table over the game and gone with the game still on, a second card.
    const std::string before = "score0=5\nscreens 14 19\nscreens 14\nscore0=";
    const size_t at = blackjack.out.find(before);
    ASSERT_NE(at, std::string::npos) << blackjack.out;
    EXPECT_GT(std::atoi(blackjack.out.c_str() + at + before.size()), 5) << "X took a card: " << blackjack.out;

    Prepare(false);
    const ScriptRun higherLower = PlayGame(start(2, 13) + "wait 8\npad X\nwait 6\nscreens\n");
    ASSERT_EQ(higherLower.exitCode, 0) << higherLower.err;
    EXPECT_TRUE(higherLower.out.find("screens 13 23\n") != std::string::npos
        || higherLower.out.find("screens 13 24\n") != std::string::npos)
        << "X made the focused guess: " << higherLower.out;
}

} // namespace
