// The game speed as settings.dat keeps it: the three choices and their factors, an older file
// without the key and values this version does not know reading as Normal, and the choice
// written back as it was read.
#include "appcore/GameSpeed.h"

#include "appcore/Settings.h"

#include <gtest/gtest.h>

namespace {

using JX::GameSpeed;
using JX::Settings;

// Each case builds fresh Settings with the core keys before the speed, so only the file text
// differs between cases. Empty, unknown, negative and non-numeric values must all land on Normal
// with factor 1.
TEST(GameSpeed, EachStoredValueReadsAsItsChoiceAndFactor)
{
    const struct Case {
        const char* name;
        const char* file;
        GameSpeed speed;
        float factor;
    } cases[] = {
        {"an older file without the key", "<settings><music value=\"1\"/></settings>", GameSpeed::Normal, 1.0f},
        {"normal", "<settings><gamespeed value=\"0\"/></settings>", GameSpeed::Normal, 1.0f},
        {"fast", "<settings><gamespeed value=\"1\"/></settings>", GameSpeed::Fast, 2.0f},
        {"turbo", "<settings><gamespeed value=\"2\"/></settings>", GameSpeed::Turbo, 4.0f},
        {"empty value", "<settings><gamespeed value=\"\"/></settings>", GameSpeed::Normal, 1.0f},
        {"a later version's choice", "<settings><gamespeed value=\"3\"/></settings>", GameSpeed::Normal, 1.0f},
        {"negative", "<settings><gamespeed value=\"-1\"/></settings>", GameSpeed::Normal, 1.0f},
        {"a word", "<settings><gamespeed value=\"fast\"/></settings>", GameSpeed::Normal, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.registerCoreKeys();
        JX::registerGameSpeed(settings);
        // Loading must succeed even for values the speed does not accept, so a bad value falls
        // back to the default instead of failing the whole file.
        ASSERT_TRUE(settings.loadText(c.file));
        EXPECT_EQ(JX::gameSpeedOf(settings), c.speed);
        // The factor is taken from the choice that was read, so a stored "2" must give Turbo and
        // 4.0.
        EXPECT_FLOAT_EQ(JX::speedFactor(JX::gameSpeedOf(settings)), c.factor);
    }
}

TEST(GameSpeed, TheChoiceIsWrittenAndReadBackBesideTheOtherKeys)
{
    Settings written;
    written.registerCoreKeys();
    JX::registerGameSpeed(written);
    // Before any file is loaded the registered key already reads as Normal.
    EXPECT_EQ(JX::gameSpeedOf(written), GameSpeed::Normal) << "the default";
    ASSERT_TRUE(written.setInt(JX::gameSpeedKey, static_cast<int>(GameSpeed::Turbo)));
    // A core key is set beside the speed so the text round trip must keep both.
    ASSERT_TRUE(written.set("language", "de"));

    Settings read;
    read.registerCoreKeys();
    JX::registerGameSpeed(read);
    ASSERT_TRUE(read.loadText(written.toText().c_str()));
    EXPECT_EQ(JX::gameSpeedOf(read), GameSpeed::Turbo);
    EXPECT_EQ(read.get("language"), "de");
}

} // namespace
