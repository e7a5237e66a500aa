// The player's switches as settings.dat keeps them (reduced motion, the four-colour cards):
// off by default and in a file from before the choice, on only for "1", and each choice
// written and read back as it was made.
#include "appcore/SettingSwitch.h"
#include "appcore/FourColourCards.h"
#include "appcore/ReducedMotion.h"
#include "appcore/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JX::Settings;
using JX::SettingSwitch;

class SettingSwitchTest : public testing::TestWithParam<SettingSwitch> {
protected:
    // A settings file with the switch's key holding the value (none: no key at all).
    std::string FileWith(const char* value) const
    {
        const std::string line
            = value ? std::string("<") + GetParam().key + " value=\"" + value + "\"/>" : "";
        return "<settings><music value=\"1\"/>" + line + "</settings>";
    }
};

TEST_P(SettingSwitchTest, OnlyTheStoredOneTurnsItOn)
{
    const struct Case {
        const char* name;
        const char* value;
        bool on;
    } cases[] = {
        {"an older file without the key", nullptr, false},
        {"off", "0", false},
        {"on", "1", true},
        {"empty value", "", false},
        {"another number", "2", false},
        {"a word", "yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        GetParam().registerIn(settings);
        ASSERT_TRUE(settings.loadText(FileWith(c.value).c_str()));
        EXPECT_EQ(GetParam().isOn(settings), c.on);
    }
}

TEST_P(SettingSwitchTest, EachChoiceIsWrittenAndReadBack)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Read with the other choice first, so that the one made is a change.
        Settings written;
        GetParam().registerIn(written);
        ASSERT_TRUE(written.loadText(FileWith(on ? "0" : "1").c_str()));
        EXPECT_NE(GetParam().isOn(written), on);
        ASSERT_TRUE(written.setBool(GetParam().key, on));

        Settings read;
        GetParam().registerIn(read);
        ASSERT_TRUE(read.loadText(written.toText().c_str()));
        EXPECT_EQ(GetParam().isOn(read), on);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingSwitchTest, testing::Values(JX::reducedMotion, JX::fourColourCards),
    [](const testing::TestParamInfo<SettingSwitch>& info) { return std::string(info.param.key); });

} // namespace
