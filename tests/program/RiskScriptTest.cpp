// The risk ladders played by scripts through the real program, with the mouse and with the
// keyboard: a win below a straight gambles on the stake ladder, a straight or better on the
// side-game ladder; taking half on rung 3 pays half at once; the top rung of the stake ladder
// leads on without paying; a lost gamble drains on the loss screen and returns to the table.
// A frustrated player (frustometer 1, from the saved game) starts the stake ladder with a
// head start and wins every press in the needle's upper sweet zone, so the climbs below are
// the same on every run; the seeds' hands are named beside them. Screenshots of both
// ladders at 16:9 and 4:3 go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

// Seed 13 with the frustometer at 1 and automatic hold: the hand ends as 5H KD 10C JC JH, a
// pair of jacks (x1) for the bet of 1; "risk" on the win screen opens the stake ladder.
// Enter then cuts the intro short: the head start puts the ladder on rung 3 (x4) with the
// needle at 0.42.
const std::string toTheStakeLadder = "until 10\nwait 1\nclick play\nwait 4\nclick play\nwait 4\nclick play\n"
                                     "until 18 10\nwait 1\nclick risk\nuntil 11 10\nwait 1\n";
const std::string skipTheIntro = "key Enter\nwait 0.1\n";

class RiskScriptTest : public ScriptTest {
protected:
    void Prepare(int width, int height)
    {
        WriteSettings(width, height, "1", true);
        WriteGameplay(0, 1000, 0.0f, 1.0f);
    }
    // The achievements the wins earn would pop up over the ladders; these scripts are about the
    // ladders, so they play without the pop-ups.
    ScriptRun PlaySeed(int seed, const std::string& script)
    {
        return Play(script, {"--seed", std::to_string(seed), "--no-popups"});
    }
};

TEST_F(RiskScriptTest, AStraightOrBetterGamblesOnTheSideGameLadder)
{
    Prepare(1024, 576);
    // Seed 7 with the frustometer at 1: the luck assistance deals five lucky cards, paid at once.
    const ScriptRun run = PlaySeed(7, "until 10\nwait 1\nclick play\nuntil 18 10\nwait 1\ngame\nscreens\n"
                                      "click risk\nuntil 12 10\nwait 1\nscreens\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].rank, 10) << "the lucky hand";
    EXPECT_NE(run.out.find("screens 10 18\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 12\n"), std::string::npos) << run.out;
    EXPECT_EQ(game[1].cash, game[0].cash) << "gambling pays nothing";
    EXPECT_EQ(game[1].win, game[0].win);
}

// A click anywhere during the intro (here on "cashin", not offered before the needle runs)
// cuts it short as Enter does, to the same head start, and collects nothing.
TEST_F(RiskScriptTest, AClickDuringTheIntroStartsTheNeedleAtOnce)
{
    Prepare(1024, 576);
    const ScriptRun run = PlaySeed(13, toTheStakeLadder + "click cashin\nwait 0.2\nprint risk_state\nprint rung\nscreens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("risk_state=1\nrung=3\nscreens 11\n"), std::string::npos) << run.out;
}

TEST_F(RiskScriptTest, TakingHalfOnRungThreePaysHalfTheWinAtOnceAndStartsOver)
{
    Prepare(800, 450);
    const ScriptRun run = PlaySeed(13, toTheStakeLadder + skipTheIntro + "game\nprint rung\nprint share_state\n"
        + "click share\nwait 0.1\ngame\nprint rung\nscreens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    const GameLine& before = game[0];
    EXPECT_NE(run.out.find("rung=3\nshare_state=2\n"), std::string::npos) << run.out;
    EXPECT_EQ(before.mult2, 4);
    EXPECT_EQ(before.win, 4);
    const GameLine& after = game[1];
    EXPECT_EQ(after.cash, before.cash + before.win / 2) << "half the win is paid at once";
    EXPECT_EQ(after.mult2, 1);
    EXPECT_EQ(after.win, 1) << "the hand's win stays in play";
    EXPECT_NE(run.out.find("rung=1\nscreens 11\n"), std::string::npos) << "the ladder starts over: " << run.out;
}

TEST_F(RiskScriptTest, ALostPressGoesThroughTheLossScreenBackToTheTable)
{
    Prepare(1024, 768);
    // The press lands at needle 0.22: a coin toss, which seed 13 loses.
    const ScriptRun run = PlaySeed(13, toTheStakeLadder + skipTheIntro + "game\nclick risk\nuntil 24 5\nscreens\n"
        + "wait 0.6\n" + shotLine("4x3-risk-lost") + "until 10 10\nwait 1\nscreens\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_NE(run.out.find("screens 11 24\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 10\n"), std::string::npos) << run.out;
    const GameLine& table = game[1];
    EXPECT_EQ(table.cash, 999) << "the bet of 1 went at the deal; the win is lost";
    EXPECT_EQ(table.mult2, 1);
    EXPECT_EQ(table.draws, 2) << "the table waits for the next deal";
}

TEST_F(RiskScriptTest, TheKeyboardAloneCollectsTheRungsWin)
{
    Prepare(1024, 576);
    // Enter skips the intro; Tab moves the focus from "risk" to "share" and then to "cashin" (a
    // key held down repeats nothing, so the keys come a few frames apart, as a person types).
    const ScriptRun run = PlaySeed(13, toTheStakeLadder + skipTheIntro + "game\nkey Tab\nwait 0.1\nkey Tab\nwait 0.1\nkey Enter\n"
        + "until 10 10\nwait 1\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].win, 4);
    EXPECT_EQ(game[1].cash, game[0].cash + 4) << "the win of rung 3 is paid on the way to the table";
    EXPECT_EQ(game[1].mult2, 1);
}

class RiskLadderShots : public RiskScriptTest, public testing::WithParamInterface<const char*> {
protected:
    std::string Shot(const std::string& name) const { return shotLine(std::string(GetParam()) + "-" + name); }
};

TEST_P(RiskLadderShots, ClimbingToTheTopOfTheStakeLadderLeadsToTheSideGameLadderWithoutPaying)
{
    const bool wide = std::string(GetParam()) == "16x9";
    Prepare(1024, wide ? 576 : 768);
    // Rung 3 at the start; the presses land at needles 0.79 and 0.79, in the sweet zone.
    const ScriptRun run = PlaySeed(13, toTheStakeLadder.substr(0, toTheStakeLadder.size() - 7) + "wait 0.4\n"
        + Shot("risk1-intro") + "wait 0.6\nkey Enter\n" + "game\nwait 0.3\n" + Shot("risk1-rung3")
        + "click risk\nwait 0.1\ngame\nprint rung\nwait 0.9\nwait 0.4\nclick risk\nwait 0.1\ngame\n"
        + "until 12 10\nwait 1\nscreens\ngame\n" + Shot("risk2-intro") + "wait 3\n" + Shot("risk2-ladder"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 4u) << run.out;
    EXPECT_EQ(game[0].mult2, 4) << "rung 3";
    EXPECT_EQ(game[1].mult2, 5) << "rung 4";
    EXPECT_NE(run.out.find("rung=4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 12\n"), std::string::npos) << run.out;
    const GameLine& next = game[3];
    EXPECT_EQ(next.cash, game[0].cash) << "nothing paid on the way up";
    EXPECT_EQ(next.mult2, 5) << "the side-game ladder plays on with the win of rung 5";
    EXPECT_EQ(next.win, 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, RiskLadderShots, testing::Values("16x9", "4x3"));

} // namespace
