// Achievements and level-ups played by scripts through the real program: an achievement earned
// by a hand pops up over the table once the hand is over, and a level reached shows its screen,
// which also tells of the achievement of the level (no pop-up of its own follows). No sharing
// service is connected here, so no share is offered. Keys alone close them. The seed makes
// every deal the same on every run; the cards each test relies on are named beside it.
// Screenshots go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

const std::string toTheTable = "until 10\nwait 1\n";

// A hand dealt and held as it is: no draw, straight to its result.
std::string handHeld()
{
    std::string lines = "click play\nwait 4\n";
    for (int i = 0; i < 5; ++i)
        lines += "click hold" + std::to_string(i) + "\n";
    return lines + "click play\n";
}

bool Has(const ScriptRun& run, const std::string& line)
{
    return run.out.find(line + "\n") != std::string::npos;
}

TEST_F(ScriptTest, ThreeOfAKindPopsUpItsAchievementOnceTheHandIsCollected)
{
    WriteSettings(1024, 576, "1");
    // Seed 7 deals QC 10D 2D JH 5D, then KS 9C 3H 6S 8D (both lost as they are), then
    // QD QC JD 5C QS: three queens.
    // The deals depend on the game time between them, so the waits are part of the seed's story.
    const std::string lost = handHeld() + "wait 5\n";
    const ScriptRun run = Play(toTheTable + lost + lost + handHeld() + "until 18 10\nwait 1\nscreens\nclick cashin\n"
        + "until 22 10\nwait 1.5\nscreens\nprint arch_title\nprint arch_desc\nprint exp_share\nprint share_state\n"
        + shotLine("16x9-got-achievement") + "key Enter\nuntil 10 10\nwait 2\nscreens\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run, "screens 10 18")) << "no pop-up over the win screen\n" << run.out;
    EXPECT_TRUE(Has(run, "screens 10 22")) << run.out;
    EXPECT_TRUE(Has(run, "arch_title=Three of a Kind")) << run.out;
    EXPECT_TRUE(Has(run, "arch_desc=Win with three of a kind.")) << run.out;
    // No sharing service is connected: neither the share button nor its reward shows.
    EXPECT_TRUE(Has(run, "exp_share=")) << run.out;
    EXPECT_TRUE(Has(run, "share_state=0")) << run.out;
    EXPECT_TRUE(Has(run, "screens 10")) << "Enter closes the pop-up, once\n" << run.out;
    const auto game = gameLines(run.out);
    ASSERT_EQ(game.size(), 1u) << run.out;
    EXPECT_EQ(game[0].cash, 99) << "no reward without a share";
}

TEST_F(ScriptTest, ALevelReachedShowsItsScreenWithTheAchievementOfTheLevel)
{
    WriteSettings(1024, 768, "1");
    // 5.400 $ are the cash of level 10, which also earns "exp_10" and raises the bet limit; the
    // player is still at level 0.
    WriteGameplay(0, 5400, 0.0f, 0.1f, 0);
    const ScriptRun run = Play(toTheTable + "until 21 30\nwait 1.5\nscreens\nprint exp\nprint exp_reached\n"
        + "print bet_limit\nprint arch_list\nprint share_state\n"
        + shotLine("4x3-level-up")
        // Escape closes it; the achievement of the level does not pop up after it.
        + "key Escape\nuntil 10 10\nwait 3\nscreens\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run, "exp=10")) << run.out;
    EXPECT_TRUE(Has(run, "exp_reached=You reached level 10!")) << run.out;
    EXPECT_TRUE(Has(run, "arch_list=Achievement earned: Level 10")) << run.out;
    EXPECT_TRUE(Has(run, "share_state=0")) << run.out;
    EXPECT_NE(run.out.find("bet_limit=Highest bet at your level:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2.000 $\n"), std::string::npos) << run.out;
    EXPECT_TRUE(Has(run, "screens 10 21")) << run.out;
    EXPECT_TRUE(Has(run, "screens 10")) << "no pop-up follows the level-up\n" << run.out;
    const auto game = gameLines(run.out);
    ASSERT_EQ(game.size(), 1u) << run.out;
    EXPECT_EQ(game[0].level, 10);
    EXPECT_EQ(game[0].cash, 5400);
}

} // namespace
