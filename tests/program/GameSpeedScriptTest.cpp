// The game speed played by scripts through the real program: the same seeded hand at Normal,
// Fast and Turbo (and with reduced motion) deals the same cards and amounts, and takes half (a
// quarter) of the game time, counted in fixed steps with `settle`; the choice is made by mouse and keyboard in both option
// screens and kept in settings.dat, and a settings file from before the choice reads as Normal.
// Screenshots of both option screens in both languages go to the output folder.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

std::string shot(const std::string& name)
{
    return script_test::shotLine("game-speed-" + name);
}

// Seed 7 deals QC 10D 2D JH 5D; with the presses at these game times the first draw brings a
// pair of sevens and the second a pair of aces, which wins: the table lights its lamps, pays and
// opens the win screen, which waits for the player to collect or gamble. Every `settle` lasts
// as long at every speed, so the presses come at the same game times whatever the speed.
const std::string seededHand = "until 10\nwait 1\n"
                               "click play\nsettle 3\ngame\n"
                               "click play\nsettle 3\ngame\n"
                               "click play\nsettle 5\ngame\nscreens\n";

// The frames of the `settled N` lines, added up; -1 when one never settled.
int settledFrames(const std::string& out)
{
    int total = 0;
    size_t at = 0;
    int lines = 0;
    while ((at = out.find("settled ", at)) != std::string::npos) {
        at += 8;
        if (out.compare(at, 4, "none") == 0)
            return -1;
        total += std::stoi(out.substr(at));
        ++lines;
    }
    return lines == 3 ? total : -1;
}

// The output without its `settled` lines.
std::string withoutSettled(const std::string& out)
{
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        if (out.compare(start, 8, "settled ") != 0)
            kept += out.substr(start, end - start);
        start = end;
    }
    return kept;
}

class GameSpeedScriptTest : public ScriptTest {
protected:
    // A fresh player whose settings.dat holds that speed (and reduced motion when asked); -1
    // writes a file from before the game speed existed.
    void StartFreshAt(int speed, bool reducedMotion = false)
    {
        std::filesystem::remove_all(DataFolder());
        WriteSettings(480, 270, "1");
        if (speed < 0)
            return;
        std::string text = script_test::readFile(SettingsFile());
        text.insert(text.rfind("</settings>"), "<gamespeed value=\"" + std::to_string(speed) + "\"/>"
                + (reducedMotion ? "<reducedmotion value=\"1\"/>" : ""));
        script_test::writeFile(SettingsFile(), text);
    }
};

TEST_F(GameSpeedScriptTest, TheSameSeededHandDealsTheSameAtEverySpeedInHalfAndAQuarterOfTheTime)
{
    // The last run is at Normal with reduced motion, whose reels show their result as at Turbo.
    const char* names[] = {"normal", "fast", "turbo", "reduced motion"};
    ScriptRun runs[4];
    int frames[4] = {};
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(names[run]);
        const int speed = run % 3;
        StartFreshAt(run == 0 ? -1 : speed, run == 3);
        runs[run] = Play(seededHand);
        ASSERT_EQ(runs[run].exitCode, 0) << runs[run].err;
        ASSERT_EQ(script_test::gameLines(runs[run].out).size(), 3u) << runs[run].out;
        frames[run] = settledFrames(runs[run].out);
        ASSERT_GT(frames[run], 0) << "the table waits for the player after each press\n" << runs[run].out;
        const std::string kept = "<gamespeed value=\"" + std::to_string(speed) + "\"/>";
        EXPECT_NE(script_test::readFile(SettingsFile()).find(kept), std::string::npos)
            << kept << (run == 0 ? ", read from a file without it" : ", kept");
    }
    const std::string normal = withoutSettled(runs[0].out);
    EXPECT_NE(normal.find("cards QC 10D 2D JH 5D"), std::string::npos) << normal;
    EXPECT_NE(normal.find("winning 1"), std::string::npos) << normal;
    EXPECT_NE(normal.find("screens 10 18\n"), std::string::npos) << "the win screen waits\n" << normal;
    EXPECT_EQ(withoutSettled(runs[1].out), normal) << "Fast deals the same cards and amounts";
    EXPECT_EQ(withoutSettled(runs[2].out), normal) << "Turbo deals the same cards and amounts";
    EXPECT_EQ(withoutSettled(runs[3].out), normal) << "reduced motion deals the same cards and amounts";
    // The game switches screens and notices a finished transition in whole frames, and each
    // wait ends on a frame: a few frames at any speed, which this allows and no more.
    constexpr int wholeFrames = 6;
    EXPECT_LE(frames[1], frames[0] / 2 + wholeFrames) << "normal " << frames[0] << ", fast " << frames[1];
    EXPECT_LE(frames[2], frames[0] / 4 + wholeFrames) << "normal " << frames[0] << ", turbo " << frames[2];
    EXPECT_LT(frames[2], frames[1]);
    EXPECT_LE(frames[3], frames[0] / 4 + wholeFrames) << "normal " << frames[0] << ", reduced " << frames[3];
}

TEST_F(GameSpeedScriptTest, BothOptionScreensChooseTheSpeedAndReducedMotionByMouseAndKeyboard)
{
    // From the main menu's options: a click goes on to Fast, the right arrow to Turbo and round
    // to Normal, the left arrow back to Turbo; reduced motion is switched on.
    const std::string choose = "print gamespeed\nclick gamespeed\nwait 0.1\nprint gamespeed\n"
                               "key Right\nwait 0.1\nprint gamespeed\nwait 0.1\nkey Right\nwait 0.1\nprint gamespeed\n"
                               "key Left\nwait 0.1\nprint gamespeed\n"
                               "print reducedmotion\nclick reducedmotion\nwait 0.1\nprint reducedmotion\n";
    WriteSettings(640, 360, "1");
    const ScriptRun menu = PlayFromMenu("until 25 15\nwait 1\nkey Escape\nuntil 3 5\nwait 1\nclick options\nuntil 5 5\n"
                                        "wait 0.6\n"
        + shot("menu-options-en") + choose + "click lang_de\nwait 0.5\n" + shot("menu-options-de"));
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    EXPECT_EQ(menu.out,
        "gamespeed=0\ngamespeed=1\ngamespeed=2\ngamespeed=0\ngamespeed=2\nreducedmotion=0\nreducedmotion=1\n");
    const std::string kept = script_test::readFile(SettingsFile());
    EXPECT_NE(kept.find("<gamespeed value=\"2\"/>"), std::string::npos) << kept;
    EXPECT_NE(kept.find("<reducedmotion value=\"1\"/>"), std::string::npos) << kept;

    // Over the table, where the choices found are Turbo and reduced motion: a click goes round
    // to Normal, another turns reduced motion off.
    const ScriptRun table = Play("until 10\nwait 1\nkey Escape\nuntil 5 5\nwait 0.6\n" + shot("table-options-de")
        + "print gamespeed\nclick gamespeed\nwait 0.1\nprint gamespeed\nclick reducedmotion\nwait 0.1\n"
          "print reducedmotion\nclick lang_en\nwait 0.5\n"
        + shot("table-options-en"));
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out, "gamespeed=2\ngamespeed=0\nreducedmotion=0\n");
    EXPECT_NE(script_test::readFile(SettingsFile()).find("<gamespeed value=\"0\"/><reducedmotion value=\"0\"/>"),
        std::string::npos);
}

} // namespace
