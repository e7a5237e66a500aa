// The four-colour cards chosen by scripts through the real program: turned on with the mouse in
// the main menu's options and off again with the keyboard over the table, each choice kept in
// settings.dat at once. The cards themselves are looked at by the screens' screenshot tests.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using script_test::ScriptRun;
using script_test::ScriptTest;

using FourColourScriptTest = ScriptTest;

bool kept(const std::string& settings, const char* value)
{
    return settings.find(std::string("<fourcolour value=\"") + value + "\"/>") != std::string::npos;
}

TEST_F(FourColourScriptTest, BothOptionScreensTurnTheFourColourCardsOnByMouseAndOffByKeyboard)
{
    WriteSettings(640, 360, "1");
    const ScriptRun menu
        = PlayFromMenu("until 25 15\nwait 1\nkey Escape\nuntil 3 5\nwait 1\nclick options\nuntil 5 5\n"
                       "wait 0.6\nprint fourcolour\nclick fourcolour\nwait 0.1\nprint fourcolour\n");
    ASSERT_EQ(menu.exitCode, 0) << menu.err;
    EXPECT_EQ(menu.out, "fourcolour=0\nfourcolour=1\n");
    EXPECT_TRUE(kept(script_test::readFile(SettingsFile()), "1"));

    // Over the table the focus starts on the music; down to the language chips, over to German,
    // down to reduced motion, over to the game speed, down to the four-colour cards, and Enter
    // turns them off.
    const ScriptRun table = Play("until 10\nwait 1\nkey Escape\nuntil 5 5\nwait 0.6\nprint fourcolour\n"
                                 "key Down\nkey Down\nkey Right\nkey Down\nkey Right\nkey Down\nkey Enter\nwait 0.1\n"
                                 "print fourcolour\nprint reducedmotion\nprint language\n");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out, "fourcolour=1\nfourcolour=0\nreducedmotion=0\nlanguage=en\n")
        << "only the four-colour cards changed";
    EXPECT_TRUE(kept(script_test::readFile(SettingsFile()), "0"));
}

} // namespace
