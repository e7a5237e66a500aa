// A newcomer's first hour, played through the real program: the feedback request never comes
// inside a timed challenge, the first hand's hints let through the presses they ask for, the
// keyboard reaches every button it should, and a switch without a sharing service shows none.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;

std::string holdAll()
{
    std::string lines;
    for (int i = 0; i < 5; ++i)
        lines += "click hold" + std::to_string(i) + "\n";
    return lines;
}

TEST_F(ScriptTest, TheFeedbackRequestComesInTheOpenCasinoButNeverInsideATimedChallenge)
{
    const struct Case {
        int mode;
        const char* screens;
    } cases[] = {
        {0, "screens 10 27\n"},
        {1, "screens 10\n"},
        {2, "screens 10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteSettings(1024, 576, "1");
        // The 50th hand of the game ends here: seed 7 deals QC 10D 2D JH 5D, held as they are.
        WriteGameplay(c.mode, 100, 500.0f, 0.1f, -1, 49);
        const ScriptRun run = Play("until 10\nwait 1\nclick play\nwait 4\n" + holdAll()
                + "click play\nuntil 17 10\nuntil 10 10\nwait 1.5\nscreens\ngame\n",
            {"--mode", std::to_string(c.mode), "--no-popups"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.screens), std::string::npos) << run.out;
        const std::vector<GameLine> game = gameLines(run.out);
        ASSERT_EQ(game.size(), 1u) << run.out;
        EXPECT_EQ(game[0].cash, 99) << "the lost hand took its bet and nothing was added";
        std::filesystem::remove_all(DataFolder());
    }
}

// A fresh player's first hand with the hints on and a press every 2 s, as a person plays: the
// Deal hint comes first, over a button that reads Deal, and the press it asks for deals; each
// later hint lets its press through too, so the first click on a hold button holds.
TEST_F(ScriptTest, TheFirstHandsHintsLetThePressesTheyAskForThrough)
{
    WriteSettings(1024, 576, "1");
    const ScriptRun run = PlayWithHints("until 10\nwait 2\nhint\nprint play_state\nclick play\nwait 2\nwait 2\nhint\n"
                                        "click hold1\nwait 2\nprint hold1_down\nhint\nclick hold3\nwait 2\n"
                                        "print hold3_down\ngame\nclick play\nwait 4\ngame\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("hint 0 arrow 1\nplay_state=6\n"), 0u) << "the Deal hint first, on Deal: " << run.out;
    EXPECT_NE(run.out.find("hint 2 arrow 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hold1_down=1\n"), std::string::npos) << "the first click held: " << run.out;
    EXPECT_NE(run.out.find("hold3_down=1\n"), std::string::npos) << "the second click held: " << run.out;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    EXPECT_EQ(game[0].draws, 1) << "the first press dealt";
    EXPECT_EQ(game[0].cash, 99);
    EXPECT_EQ(game[1].draws, 0) << "the next press on Deal drew";
    EXPECT_EQ(game[1].cards[1], game[0].cards[1]) << "held";
    EXPECT_EQ(game[1].cards[3], game[0].cards[3]) << "held";
}

// The same first hand with a game controller alone, at the same pace (automatic hold off, as
// for a newcomer): seed 1 deals a pair of fours on the first and third reels; the d-pad walks
// from Deal to each four and A holds it, each press going through the hint it dismisses, and X
// draws the other three. The pair stays.
TEST_F(ScriptTest, TheFirstHandPlayedWithAPadKeepsThePair)
{
    WriteSettings(1024, 576, "1");
    std::string holds;
    for (int i = 0; i < 5; ++i)
        holds += "print hold" + std::to_string(i) + "_down\n";
    const ScriptRun run = PlayWithHints("until 10\nwait 2\nhint\npad A\nwait 2\nwait 2\ngame\nhint\n"
                                        "pad Left\nwait 2\npad Left\nwait 2\npad A\nwait 2\n"
                                        "pad Left\nwait 2\npad Left\nwait 2\npad A\nwait 2\n"
            + holds + "pad X\nwait 4\ngame\n",
        {"--seed", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("hint 0 arrow 1\n"), 0u) << "the Deal hint first: " << run.out;
    EXPECT_NE(run.out.find("hint 2 arrow 1\n"), std::string::npos) << "the Hold hint: " << run.out;
    EXPECT_NE(run.out.find("hold0_down=1\nhold1_down=0\nhold2_down=1\nhold3_down=0\nhold4_down=0\n"),
        std::string::npos)
        << "the two fours held, nothing else: " << run.out;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 2u) << run.out;
    const std::vector<std::string>& dealt = game[0].cards;
    const std::vector<std::string>& drawn = game[1].cards;
    ASSERT_EQ(dealt.size(), 5u);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(dealt[0].substr(0, 1), "4") << "a pair dealt: " << run.out;
    EXPECT_EQ(dealt[2].substr(0, 1), "4") << "a pair dealt: " << run.out;
    EXPECT_EQ(game[1].draws, 0) << "X drew";
    EXPECT_EQ(drawn[0], dealt[0]) << "the pair stayed";
    EXPECT_EQ(drawn[2], dealt[2]) << "the pair stayed";
    for (size_t i : {1u, 3u, 4u})
        EXPECT_NE(drawn[i], dealt[i]) << "drawn anew at " << i;
}

// A press while the reels spin brings them to rest at once on the cards they were going to
// show (the play button is away while they spin: the click lands on the bet).
TEST_F(ScriptTest, APressDuringTheSpinSettlesItAtOnceWithTheSameCards)
{
    WriteSettings(1024, 576, "1");
    const std::string deal = "until 10\nwait 1\nclick play\nwait 0.3\n";
    const ScriptRun hurried = Play(deal + "click adjustbet\nsettle 0.2\ngame\n");
    const ScriptRun keyed = Play(deal + "key Enter\nsettle 0.2\ngame\n");
    const ScriptRun patient = Play(deal + "settle 4\ngame\n");
    for (const ScriptRun* run : {&hurried, &keyed, &patient}) {
        ASSERT_EQ(run->exitCode, 0) << run->err;
        ASSERT_EQ(gameLines(run->out).size(), 1u) << run->out;
    }
    EXPECT_EQ(hurried.out.find("settled none"), std::string::npos) << "a click settles the spin: " << hurried.out;
    EXPECT_EQ(keyed.out.find("settled none"), std::string::npos) << "Enter settles the spin: " << keyed.out;
    EXPECT_EQ(gameLines(hurried.out)[0].cards, gameLines(patient.out)[0].cards);
    EXPECT_EQ(gameLines(keyed.out)[0].cards, gameLines(patient.out)[0].cards);
    EXPECT_EQ(gameLines(hurried.out)[0].draws, 1) << "the press did not draw";
}

// A press during the win celebration (the winning cards lighting one by one) lights them all
// and opens the win screen at once, with the same win. Seed 7 with a frustrated player deals
// five lucky cards, paid at once; the first click brings the reels to rest, the second ends
// the celebration.
TEST_F(ScriptTest, APressDuringTheWinCelebrationOpensTheWinScreenAtOnce)
{
    WriteSettings(1024, 576, "1", true);
    WriteGameplay(0, 200, 0.0f, 1.0f);
    const std::string deal = "until 10\nwait 1\nclick play\nwait 0.3\nclick adjustbet\nwait 0.1\n";
    const ScriptRun hurried = Play(deal + "click adjustbet\nuntil 18 0.2\ngame\n", {"--no-popups"});
    std::filesystem::remove_all(DataFolder());
    WriteSettings(1024, 576, "1", true);
    WriteGameplay(0, 200, 0.0f, 1.0f);
    const ScriptRun patient = Play(deal + "until 18 10\ngame\n", {"--no-popups"});
    for (const ScriptRun* run : {&hurried, &patient}) {
        ASSERT_EQ(run->exitCode, 0) << run->err;
        ASSERT_EQ(gameLines(run->out).size(), 1u) << run->out;
    }
    EXPECT_EQ(gameLines(hurried.out)[0].win, gameLines(patient.out)[0].win);
    EXPECT_EQ(gameLines(hurried.out)[0].cards, gameLines(patient.out)[0].cards);
}

// The welcome's fields as a form: Enter goes from the name to the mail address and from there
// presses "Let's play"; the welcome closes.
TEST_F(ScriptTest, EnterOnTheWelcomeGoesFromFieldToFieldAndThenPlays)
{
    const ScriptRun run = PlayFromMenu("until 25 15\nwait 1\nkey A\nkey n\nkey n\nkey Enter\nwait 0.2\nkey a\n"
                                       "key Enter\nwait 1.5\nscreens\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("screens 3\n"), std::string::npos) << run.out;
    const std::string settings = script_test::readFile(SettingsFile());
    EXPECT_NE(settings.find("Ann"), std::string::npos) << settings;
}

// The focus goes back where the player was: to Deal after the bet screen (closed with Enter),
// so that Enter deals; to the menu's button after the options and the achievements, so that
// Enter opens them again.
TEST_F(ScriptTest, TheFocusReturnsToDealAndToTheButtonThatOpenedAScreen)
{
    WriteSettings(1024, 576, "1");
    const ScriptRun table = Play("until 10\nwait 1\nclick adjustbet\nuntil 20 5\nwait 1\nkey Enter\nuntil 10 5\n"
                                 "wait 0.5\nkey Enter\nwait 0.5\nscreens\ngame\n");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("screens 10\n"), std::string::npos) << "Enter dealt: " << table.out;
    const std::vector<GameLine> game = gameLines(table.out);
    ASSERT_EQ(game.size(), 1u) << table.out;
    EXPECT_EQ(game[0].cash, 99) << "Enter dealt";

    const ScriptRun menu = PlayFromMenu("until 25 15\nwait 1\nkey Escape\nuntil 3 5\nwait 1\nclick options\n"
                                        "until 5 5\nwait 1\nkey Escape\nwait 1\nkey Enter\nwait 1\nscreens\n"
                                        "key Escape\nwait 1\nclick achievements\nuntil 8 5\nwait 1\nkey Escape\n"
                                        "until 3 5\nwait 1.5\nkey Enter\nwait 1\nscreens\n");
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    EXPECT_NE(menu.out.find("screens 3 5\n"), std::string::npos) << "Enter opened the options again: " << menu.out;
    EXPECT_NE(menu.out.find("screens 8\n"), std::string::npos) << "Enter opened the achievements again: " << menu.out;
}

// No sharing service is configured: the welcome and the options offer no sharing switch.
TEST_F(ScriptTest, TheSharingSwitchIsNotOfferedWithoutASharingService)
{
    const struct Case {
        const char* way;
        bool fromMenu;
    } cases[] = {
        {"until 25 15\nwait 1\nclick usefb\n", true},
        {"until 10\nwait 1\nkey Escape\nuntil 5 5\nwait 1\nclick usefb\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const ScriptRun run = c.fromMenu ? PlayFromMenu(c.way) : Play(c.way);
        EXPECT_EQ(run.exitCode, 3) << run.out;
        EXPECT_NE(run.err.find("item usefb on screen"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("is not hit-testable"), std::string::npos) << run.err;
    }
}

} // namespace
