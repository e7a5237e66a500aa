// The game played with a game controller alone, through the real program: the menus, a whole
// hand at the poker table and a gamble on the stake ladder, each press a `pad` line. Seed 13
// with the frustometer at 1 and automatic hold ends the hand as a pair of jacks (x1); the
// frustrated player's ladder starts on rung 3 (x4), so the gamble is the same on every run.
// Screenshots of the table, the win screen and the ladder played with the pad go to the output
// folder. A second test types the player's name and mail on the keyboard drawn on the screen,
// with the pad alone, and signs in at a real score server.
#include "support/ServerProcess.h"
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using script_test::GameLine;
using script_test::gameLines;
using script_test::ScriptRun;
using script_test::ScriptTest;
using script_test::shotLine;
namespace fs = std::filesystem;

TEST_F(ScriptTest, AGamepadAlonePlaysTheMenusAHandAndAGamble)
{
    WriteSettings(640, 360, "0", true);
    WriteGameplay(0, 1000, 0.0f, 1.0f);
    // B closes the welcome, A opens the focused card (the casino) and plays it; X deals and
    // draws while the d-pad has moved the focus to a hold button; on the win screen the d-pad
    // goes from Collect to Gamble; on the ladder A cuts the intro short and Left goes from Risk
    // to Collect. The next hand's hold button takes A; Start opens the options and B closes them.
    std::string holds;
    for (int i = 0; i < 5; ++i)
        holds += "print hold" + std::to_string(i) + "_down\n";
    const ScriptRun run = PlayFromMenu("until 25 15\nwait 1\npad B\nuntil 3 5\nwait 1\n" + shotLine("pad-menu")
            + "pad A\nuntil 4 5\nwait 1\npad A\nuntil 10 10\nwait 1\ngame\n"
            + "pad X\nwait 4\npad Left\npad Left\n" + shotLine("pad-dealt") + "pad X\nwait 4\npad X\nuntil 18 10\nwait 1\n"
            + "game\n" + shotLine("pad-win") + "pad Right\npad A\nuntil 11 10\nwait 1\npad A\nwait 0.2\ngame\n"
            + shotLine("pad-ladder") + "pad Left\npad A\nuntil 10 10\nwait 1\ngame\n"
            + "pad X\nwait 4\ngame\n" + holds + "pad Left\npad A\nwait 0.1\n" + holds + shotLine("pad-held")
            + "pad Start\nuntil 5 5\nwait 0.5\nscreens\npad B\nuntil 10 5\nscreens\n",
        {"--seed", "13", "--no-popups"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<GameLine> game = gameLines(run.out);
    ASSERT_EQ(game.size(), 5u) << run.out;
    EXPECT_EQ(game[0].cash, 1000) << "the casino's saved game";
    EXPECT_EQ(game[1].cards, (std::vector<std::string> {"5H", "KD", "10C", "JC", "JH"})) << "dealt and drawn twice";
    EXPECT_EQ(game[1].winning, 1);
    EXPECT_EQ(game[2].mult2, 4) << "the gamble starts on rung 3";
    EXPECT_EQ(game[3].cash, game[1].cash + game[2].win) << "the rung's win was collected";
    // The next hand deals a pair of aces. This test turns automatic hold on, so the pair that
    // wins is held as soon as it is dealt, before any press; A on the focused fourth hold then
    // lets that ace go.
    EXPECT_EQ(game[4].cards, (std::vector<std::string> {"6H", "10S", "AC", "AD", "QH"})) << run.out;
    const std::string autoHeld = "hold0_down=0\nhold1_down=0\nhold2_down=1\nhold3_down=1\nhold4_down=0\n";
    const std::string turned = "hold0_down=0\nhold1_down=0\nhold2_down=1\nhold3_down=0\nhold4_down=0\n";
    EXPECT_NE(run.out.find(autoHeld + turned), std::string::npos) << "A turns the focused hold over\n" << run.out;
    EXPECT_NE(run.out.find("screens 10 5\nscreens 10\n"), std::string::npos) << run.out;
}

// The pad lines that type the text on the keyboard drawn on the screen, whose keys are these
// forty characters in four rows of ten, from the focus on the first key: the d-pad walks to
// each key, Y shifts a capital, A types.
std::string typeWithPad(const std::string& text, const std::string& rows)
{
    std::string lines;
    int row = 0;
    int column = 0;
    for (const char c : text) {
        const size_t at = rows.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (at == std::string::npos || at >= 40)
            return "cannot type " + std::string(1, c);
        const int toRow = static_cast<int>(at / 10);
        const int toColumn = static_cast<int>(at % 10);
        for (; row < toRow; ++row)
            lines += "pad Down\n";
        for (; row > toRow; --row)
            lines += "pad Up\n";
        for (; column < toColumn; ++column)
            lines += "pad Right\n";
        for (; column > toColumn; --column)
            lines += "pad Left\n";
        if (std::isupper(static_cast<unsigned char>(c)))
            lines += "pad Y\n";
        lines += "pad A\n";
    }
    return lines + "wait 0.2\n";
}

class ScreenKeyboardScriptTest
    : public ScriptTest,
      public testing::WithParamInterface<std::tuple<const char*, const char*, int>> { };

// The welcome screen with the pad alone: A on the name field (where the focus starts) opens the
// keyboard, which types "Ann", B closes it; Down and A do the same for the mail address; the
// online switch (Down, Left to the first language, Down) then signs in with them at the real
// score server. In both languages, whose
// keyboards differ (y and z), at 16:9 and 4:3.
TEST_P(ScreenKeyboardScriptTest, APadAloneTypesTheNameAndMailAndSignsIn)
{
    const auto [language, rows, height] = GetParam();
    ServerProcess server({"--database", (folder_ / "scores.sqlite").string(), "--rate-limit", "1000"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    fs::create_directories(DataFolder());
    script_test::writeFile(SettingsFile(),
        "<settings><fullscreen value=\"0\"/><music value=\"0\"/><language value=\"" + std::string(language)
            + "\"/><window_left value=\"0\"/><window_top value=\"0\"/><window_right value=\"1024\"/>"
            + "<window_bottom value=\"" + std::to_string(height) + "\"/><online_score_host value=\"127.0.0.1:"
            + std::to_string(server.port()) + "\"/></settings>");
    const std::string shot = std::string(language) + "-" + (height == 576 ? "16x9" : "4x3") + "-keyboard";
    std::string holds;
    for (int i = 0; i < 5; ++i)
        holds += "print hold" + std::to_string(i) + "_down\n";
    const ScriptRun run = PlayFromMenu("until 25 15\nwait 1\npad A\nuntil 30 5\nwait 0.5\nscreens\n"
            + typeWithPad("Ann", rows) + shotLine(shot + "-name") + "pad B\nuntil 25 5\nwait 0.5\n"
            + "pad Down\npad A\nuntil 30 5\nwait 0.5\n" + typeWithPad("ann@example.org", rows)
            + "pad Y\nwait 0.2\n" + shotLine(shot + "-mail") + "pad B\nuntil 25 5\nwait 0.5\n"
            + shotLine(shot + "-welcome")
            + "print username\nprint email\npad Down\npad Left\npad Down\npad A\nwait 3\nonline\n",
        {"--no-popups"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("screens 3 25 30\n"), std::string::npos) << "the keyboard over the welcome\n"
                                                                    << run.out;
    EXPECT_NE(run.out.find("username=Ann\nemail=ann@example.org\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("online link online"), std::string::npos) << run.out;
    const std::string settings = script_test::readFile(SettingsFile());
    EXPECT_NE(settings.find("<username value=\"Ann\"/>"), std::string::npos) << settings;
    EXPECT_NE(settings.find("<online_score_mail value=\"ann@example.org\"/>"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenKeyboardScriptTest,
    testing::Values(std::make_tuple("en", "1234567890qwertyuiopasdfghjkl@zxcvbnm.-_", 576),
        std::make_tuple("de", "1234567890qwertzuiopasdfghjkl@yxcvbnm.-_", 768)));

} // namespace
