// Reduced motion as settings.dat keeps it: off by default and in a file from before the choice,
// on only for "1", and written back as it was read.
#include "appcore/ReducedMotion.h"

#include "appcore/Settings.h"

#include <gtest/gtest.h>

namespace {

using JX::Settings;

TEST(ReducedMotion, OnlyTheStoredOneTurnsItOn)
{
    const struct Case {
        const char* name;
        const char* file;
        bool reduced;
    } cases[] = {
        {"an older file without the key", "<settings><music value=\"1\"/></settings>", false},
        {"off", "<settings><reducedmotion value=\"0\"/></settings>", false},
        {"on", "<settings><reducedmotion value=\"1\"/></settings>", true},
        {"empty value", "<settings><reducedmotion value=\"\"/></settings>", false},
        {"another number", "<settings><reducedmotion value=\"2\"/></settings>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        JX::reducedMotion.registerIn(settings);
        ASSERT_TRUE(settings.loadText(c.file));
        EXPECT_EQ(JX::reducedMotion.isOn(settings), c.reduced);
    }
}

TEST(ReducedMotion, TheChoiceIsWrittenAndReadBack)
{
    Settings written;
    JX::reducedMotion.registerIn(written);
    EXPECT_FALSE(JX::reducedMotion.isOn(written)) << "the default";
    ASSERT_TRUE(written.setBool(JX::reducedMotion.key, true));

    Settings read;
    JX::reducedMotion.registerIn(read);
    ASSERT_TRUE(read.loadText(written.toText().c_str()));
    EXPECT_TRUE(JX::reducedMotion.isOn(read));
}

} // namespace
