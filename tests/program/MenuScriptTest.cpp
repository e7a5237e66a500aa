// The menus played by scripts through the real program, started as a person starts it (no
// mode on the command line): the splash leads to the main menu, a mode's card opens its
// information, play leads to the table in that mode and the in-game options' way out back to
// the menu, which saves the game; the online time span chosen in one run is there in the next.
// The welcome comes on the menu's first show in every run; Escape closes it. Escape on the menu
// asks before quitting. Screenshots of the menus go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;

TEST_F(ScriptTest, TheSplashLeadsToTheMenuWhoseModeLeadsToTheTableAndTheOptionsBackToTheMenu)
{
    WriteSettings(1024, 576, "1");
    // The focus starts on the first card; two arrows move it to the third (the same key twice
    // needs a frame between, or the second press counts as the first one held). Enter chooses
    // the card, and on the mode's information Enter plays. On the table Escape opens the options.
    const ScriptRun run = PlayFromMenu("until 1\nuntil 25 15\nwait 1\nscreens\nkey Escape\nuntil 3 5\nwait 1\nscreens\ngame\n"
        + shotLine("16x9-main-menu")
        + "key Right\nwait 0.1\nkey Right\nkey Enter\nuntil 4 5\nwait 0.8\nscreens\nprint titlepic\nprint localname0\n"
        + shotLine("16x9-game-info") + "key Enter\nuntil 10 10\nwait 1\ngame\n"
        + "key Escape\nuntil 5 10\nwait 0.5\nclick exit\nuntil 3 10\nwait 0.5\nscreens\ngame\n"
        // Escape on the menu asks first; Escape again stays, and Enter on the question quits.
        + "key Escape\nuntil 29 5\nwait 0.5\nscreens\n" + shotLine("16x9-quit-question")
        + "key Escape\nwait 1\nscreens\nkey Escape\nuntil 29 5\nwait 0.5\nkey Enter\nuntil 2 10\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("screens 3 25\n"), std::string::npos) << "the welcome on the first show\n" << run.out;
    EXPECT_NE(run.out.find("screens 3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 3 4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screens 3 29\nscreens 3\n"), std::string::npos)
        << "Escape on the menu asks, and Escape in the question stays\n" << run.out;
    EXPECT_NE(run.out.find("titlepic=card_header2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("localname0=1.\t"), std::string::npos) << "the mode's score table is there\n" << run.out;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 3u) << run.out;
    EXPECT_EQ(game[0].mode, 4) << "no mode is chosen in the menu";
    EXPECT_TRUE(game[1].table);
    EXPECT_EQ(game[1].mode, 2);
    EXPECT_EQ(game[1].cash, 100);
    EXPECT_EQ(game[2].mode, 4);
    EXPECT_FALSE(game[2].table);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "gameplay.dat")) << "the way back saved the game";
}

TEST_F(ScriptTest, TheOnlineTimeSpanChosenInOneRunIsThereInTheNext)
{
    const std::string toInfo = "until 25 15\nwait 1\nkey Escape\nuntil 3 5\nwait 1\nclick mode0\nuntil 4 5\nwait 0.8\nset seltab 2\nwait 0.5\n";
    const ScriptRun first = PlayFromMenu(toInfo + "print timespantxt\nclick timespan\nwait 0.2\nclick timespan\nwait 0.2\n"
        + "print timespantxt\n" + shotLine("16x9-game-info-online"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("timespantxt=All time\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("timespantxt=Today\n"), std::string::npos) << first.out;

    const ScriptRun second = PlayFromMenu(toInfo + "print timespantxt\nclick timespan\nwait 0.2\nprint timespantxt\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("timespantxt=Today\n"), std::string::npos) << "kept from the first run\n" << second.out;
    EXPECT_NE(second.out.find("timespantxt=All time\n"), std::string::npos) << "3 goes round to 1\n" << second.out;
}

// The rules and help open from the menu by keyboard (Down from the first card reaches the
// button under it) and by pad, and from the pay table at the table; Escape (pad B) closes them
// back to where they were opened.
TEST_F(ScriptTest, TheRulesOpenFromTheMenuAndThePayTableByKeyPadAndClick)
{
    const ScriptRun menu = PlayFromMenu("until 25 15\nwait 1\nkey Escape\nuntil 3 5\nwait 1\nkey Down\nwait 0.1\nkey Enter\n"
        "until 26 5\nwait 1\nscreens\n" + shotLine("16x9-rules") + "key Escape\nuntil 3 5\nwait 1\nscreens\n"
        + "pad Down\nwait 0.1\npad A\nuntil 26 5\nwait 1\nscreens\npad B\nuntil 3 5\n");
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    EXPECT_NE(menu.out.find("screens 3 26\nscreens 3\nscreens 3 26\n"), std::string::npos) << menu.out;

    const ScriptRun table = Play("until 10\nwait 1\nkey p\nuntil 19 5\nwait 1\nclick rules\nuntil 26 5\nwait 1\nscreens\n"
        "key Escape\nuntil 19 5\nwait 0.5\nscreens\n");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("screens 10 19 26\nscreens 10 19\n"), std::string::npos) << table.out;
}

} // namespace
