// The game played with a game controller alone, through the real program: the menus, a whole
// hand at the poker table and a gamble on the stake ladder, each press a `pad` line. Seed 13
// with the frustometer at 1 and automatic hold ends the hand as a pair of jacks (x1); the
// frustrated player's ladder starts on rung 3 (x4), so the gamble is the same on every run.
// Screenshots of the table, the win screen and the ladder played with the pad go to the output
// folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

TEST_F(ScriptTest, AGamepadAlonePlaysTheMenusAHandAndAGamble)
{
    WriteSettings(640, 360, "0", true);
    WriteGameplay(0, 1000, 0.0f, 1.0f);
    // B closes the welcome, A opens the focused card (the casino) and plays it; X deals and
    // draws while the d-pad has moved the focus to a hold button; on the win screen the d-pad
    // goes from Collect to Gamble; on the ladder A cuts the intro short and Left goes from Risk
    // to Collect. The next hand's hold button takes A; Start opens the options and B closes them.
    const ScriptRun run = PlayFromMenu("until 25 15\nwait 1\npad B\nuntil 3 5\nwait 1\n" + shotLine("pad-menu")
            + "pad A\nuntil 4 5\nwait 1\npad A\nuntil 10 10\nwait 1\ngame\n"
            + "pad X\nwait 4\npad Left\npad Left\n" + shotLine("pad-dealt") + "pad X\nwait 4\npad X\nuntil 18 10\nwait 1\n"
            + "game\n" + shotLine("pad-win") + "pad Right\npad A\nuntil 11 10\nwait 1\npad A\nwait 0.2\ngame\n"
            + shotLine("pad-ladder") + "pad Left\npad A\nuntil 10 10\nwait 1\ngame\n"
            + "pad X\nwait 4\npad Left\npad A\nwait 0.1\nprint hold3_down\n" + shotLine("pad-held")
            + "pad Start\nuntil 5 5\nwait 0.5\nscreens\npad B\nuntil 10 5\nscreens\n",
        {"--seed", "13", "--no-popups"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 4u) << run.out;
    EXPECT_EQ(game[0].cash, 1000) << "the casino's saved game";
    EXPECT_EQ(game[1].cards, (std::vector<std::string> {"5H", "KD", "10C", "JC", "JH"})) << "dealt and drawn twice";
    EXPECT_EQ(game[1].winning, 1);
    EXPECT_EQ(game[2].mult2, 4) << "the gamble starts on rung 3";
    EXPECT_EQ(game[3].cash, game[1].cash + game[2].win) << "the rung's win was collected";
    EXPECT_NE(run.out.find("hold3_down=1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 10 5\nscreens 10\n"), std::string::npos) << run.out;
}

} // namespace
