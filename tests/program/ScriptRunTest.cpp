// The game played by scripts: what the commands report, the screenshots they take, the exit
// codes, the error lines of bad scripts, and that the player's files survive all of it.
#include "ScriptSupport.h"

#include "support/KilledSave.h"
#include "render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

TEST_F(ScriptTest, TheSplashOpensFirstAndAShotKeepsItsFrame)
{
    const std::string shot = script_test::shotPath("splash.png");
    // Removing any older shot first means the picture read below can only be one this run wrote.
    std::remove(shot.c_str());
    const ScriptRun run = Play("# the splash screen\n"
                               "screens\n"
                               "until 1\n"
                               "wait 1.5\n"
                               "screens\n"
                               "shot "
        + shot + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Both "screens" lines list screen 1 alone, so the splash is the only open screen before
    // "until 1" and still after the wait of 1.5 s.
    EXPECT_EQ(run.out, "screens 1\nscreens 1\n");

    JX::Image picture;
    ASSERT_TRUE(script_test::readPicture(shot, picture));
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 640);
    // The felt in the middle of the table is green.
    const uint32_t felt = script_test::pixel(picture, 480, 200);
    // pixel gives the colour packed in one word; the byte in bits 8 to 15, taken here as green,
    // must exceed both the byte in bits 16 to 23 and the low byte.
    EXPECT_GT((felt >> 8) & 0xFF, (felt >> 16) & 0xFF) << std::hex << felt;
    EXPECT_GT((felt >> 8) & 0xFF, felt & 0xFF) << std::hex << felt;
    // The end of the script quits as the player would: the settings are saved.
    EXPECT_NE(script_test::readFile(SettingsFile()).find("window_left"), std::string::npos);
}

TEST_F(ScriptTest, QuitEndsTheScriptAndLaterLinesDoNotRun)
{
    const ScriptRun run = Play("wait 0.1\nquit\nscreens\nuntil 99 1\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(ScriptTest, ASaveKilledHalfwayLeavesATemporaryThatTheNextStartRemoves)
{
    std::filesystem::create_directories(DataFolder());
    const std::string scores = (DataFolder() / "leaderboards.dat").string();
    // The killed saver leaves its temporary beside the target, named after the target plus ".tmp"
    // and the saver's process id, which the next line rebuilds.
    const pid_t saver = test_support::killSaveHalfway(scores, "half");
    ASSERT_GT(saver, 0);
    const std::filesystem::path stale = scores + ".tmp" + std::to_string(saver);
    ASSERT_TRUE(std::filesystem::exists(stale));
    // notes.tmp ends in ".tmp" but is not a saved file's name plus ".tmp" and a number, so the
    // start's clean-up must leave it and its contents alone.
    const std::filesystem::path notes = DataFolder() / "notes.tmp";
    script_test::writeFile(notes, "the player's own");

    const ScriptRun run = Play("quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(script_test::readFile(notes), "the player's own");
}

TEST_F(ScriptTest, VariablesOfTheInnermostScreenAreSetAndPrinted)
{
    // "set" keeps the rest of the line, blanks included, as the value; printing a variable never
    // set gives its name with an empty value.
    const ScriptRun run = Play("wait 0.1\nset probe a value with blanks\nprint probe\nprint never_written\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "probe=a value with blanks\nnever_written=\n");
}

TEST_F(ScriptTest, TheSameSeedPlaysTheSameFramesWhicheverFramesAreShown)
{
    // All shots are compared with the first; the two runs at 4 check that a run repeats itself,
    // while 1 and 7 vary which frames are drawn on the way.
    const char* const showEvery[] = {"4", "4", "1", "7"};
    std::string shots[std::size(showEvery)];
    for (size_t i = 0; i < std::size(showEvery); ++i) {
        shots[i] = script_test::shotPath("splash-seed-" + std::to_string(i) + ".png");
        ASSERT_EQ(Play("wait 0.75\nshot " + shots[i] + "\n", {"--show-every", showEvery[i]}).exitCode, 0);
    }
    for (size_t i = 1; i < std::size(showEvery); ++i)
        EXPECT_EQ(script_test::readFile(shots[0]), script_test::readFile(shots[i]))
            << "the same script with --fixed-step draws the same frame, showing every " << showEvery[i]
            << " frames on the way";
}

TEST_F(ScriptTest, ABadLineGetsItsErrorAndExitThreeAndThePlayersSettingsSurvive)
{
    const struct Case {
        const char* name;
        const char* script;
        const char* err;
        // Checked before anything runs, so the player's files are not even read.
        bool beforeStart;
    } cases[] = {
        {"unknown command", "wait 0.1\nfrobnicate\n", "script: line 2: unknown command frobnicate\n", true},
        {"not a number", "wait 0.1\n\nwait soon\n", "script: line 3: wait needs seconds from 0 to 604800, not 'soon'\n",
            true},
        {"item that does not exist", "wait 0.2\nclick no_such_item\nscreens\n",
            "script: line 2: no item no_such_item on screen 1\n", false},
        {"time-out", "until 10 0.5\n",
            "script: line 1: time-out: screen 10 did not open within 0.5 s (innermost: screen 1)\n", false},
        {"release without hold", "release play\n", "script: line 1: release without a hold before it\n", false},
        {"unwritable shot", "shot /nonexistent-folder/x.png\n", "script: line 1: cannot write /nonexistent-folder/x.png\n",
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(0, 0, "0.25");
        const std::string before = script_test::readFile(SettingsFile());
        const ScriptRun run = Play(c.script);
        // Exit code 3 marks a failing script, apart from the 2 given to mistakes on the command
        // line below.
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << "nothing after the failing line runs";
        const std::string after = script_test::readFile(SettingsFile());
        if (c.beforeStart)
            EXPECT_EQ(after, before);
        else
            EXPECT_NE(after.find("<music value=\"0.25\"/>"), std::string::npos) << after;
    }
}

TEST_F(ScriptTest, AMissingScriptIsAnErrorAndTouchesNothing)
{
    const ScriptRun run = Run({"--script", (folder_ / "missing.script").string(), "--fixed-step"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "script: line 0: cannot read the script " + (folder_ / "missing.script").string() + "\n");
    // The folder for the player's files does not even exist, so the failed start created nothing.
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
}

TEST_F(ScriptTest, TheCommandLineHasHelpVersionAndClearMistakes)
{
    const ScriptRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--script FILE", "--fixed-step", "--show-every N", "--seed N", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ScriptRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 succeeds only when the output begins with "tolvik ".
    EXPECT_EQ(version.out.rfind("tolvik ", 0), 0u) << version.out;

    const struct Case {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"--bogus"}, "tolvik: unknown option --bogus\n"},
        {{"--seed", "-1"}, "tolvik: --seed needs a whole number from 0 to 4294967295, not -1\n"},
        {{"--seed"}, "tolvik: --seed needs a whole number from 0 to 4294967295, not nothing\n"},
        {{"--script"}, "tolvik: --script needs a file\n"},
        {{"--fixed-step"}, "tolvik: --fixed-step only goes with --script\n"},
        {{"--script", "play.script", "--show-every", "2"}, "tolvik: --show-every only goes with --fixed-step\n"},
        {{"--script", "play.script", "--fixed-step", "--show-every", "0"},
            "tolvik: --show-every needs a whole number from 1 to 60, not 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ScriptRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Each mistake gets its own message followed by the same hint to run --help.
        EXPECT_EQ(run.err, std::string(c.err) + "Try tolvik --help.\n");
    }
    // None of the rejected command lines started the game far enough to create the data folder.
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
}

} // namespace
