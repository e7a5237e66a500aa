// The four-colour cards as settings.dat keeps them: off by default and in a file from before
// the choice, on only for "1", and written back and read again as chosen.
#include "appcore/FourColourCards.h"

#include "appcore/Settings.h"

#include <gtest/gtest.h>

namespace {

using JX::Settings;

TEST(FourColourCards, OnlyTheStoredOneTurnsThemOn)
{
    const struct Case {
        const char* name;
        const char* file;
        bool on;
    } cases[] = {
        {"an older file without the key", "<settings><music value=\"1\"/></settings>", false},
        {"off", "<settings><fourcolour value=\"0\"/></settings>", false},
        {"on", "<settings><fourcolour value=\"1\"/></settings>", true},
        {"a word", "<settings><fourcolour value=\"yes\"/></settings>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        JX::fourColourCards.registerIn(settings);
        ASSERT_TRUE(settings.loadText(c.file));
        EXPECT_EQ(JX::fourColourCards.isOn(settings), c.on);
    }
}

TEST(FourColourCards, BothChoicesSurviveTheRoundTrip)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Read with the other choice first, so that the one chosen is a change.
        Settings written;
        JX::fourColourCards.registerIn(written);
        ASSERT_TRUE(written.loadText(on ? "<settings><fourcolour value=\"0\"/></settings>"
                                        : "<settings><fourcolour value=\"1\"/></settings>"));
        ASSERT_TRUE(written.setBool(JX::fourColourCards.key, on));

        Settings read;
        JX::fourColourCards.registerIn(read);
        ASSERT_TRUE(read.loadText(written.toText().c_str()));
        EXPECT_EQ(JX::fourColourCards.isOn(read), on);
    }
}

} // namespace
