/*
 * Exercises the settings store against a real settings.dat in a temporary player-data folder. Each
 * test starts from a fixture store that has the game's start-up keys registered, with a recording
 * effects object attached so that the effects a call triggers can be compared in order. Loads are
 * checked for how they start from defaults and take values from the file, refuse broken or
 * oversized files whole, and keep unknown keys within a bound. Saves are checked for one-line
 * output in registration order, escaped values, a change counter, and a failed write that leaves
 * the previous file untouched.
 */
#include "appcore/Settings.h"

#include "support/SlotFolders.h"
#include "core/FileIO.h"
#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using JX::Settings;

// Records every effect the store asks for, in order.
class RecordingEffects : public JX::SettingsEffects {
public:
    // Each entry is appended by one override, so the vector holds the exact sequence of effects
    // since it was last cleared.
    std::vector<std::string> events;

    void musicVolumeChanged() override { events.push_back("music"); }
    void soundVolumeChanged() override { events.push_back("sound"); }
    void fullScreenRequested(bool on) override { events.push_back(on ? "fullscreen on" : "fullscreen off"); }
    void languageChanged() override { events.push_back("language"); }
    // Receives any key without an effect of its own. The hash is compared against the two start-up
    // keys, so any other key reads as "another key changed".
    void settingChanged(uint32_t key) override
    {
        events.push_back(key == JX::nameHash("username") ? "username changed"
                : key == JX::nameHash("timespan")        ? "timespan changed"
                                                         : "another key changed");
    }
};

// The keys the game registers at start-up, the game's full-screen default first.
void registerStartupKeys(Settings& settings)
{
    // Registered before the core keys so that its "0" stays the default. The core registration of
    // the same key does not replace it, as FirstRegistrationKeepsItsDefault expects. The
    // registered keys are fullscreen, sound, music, language, username and timespan, which makes
    // six.
    settings.registerKey("fullscreen", "0");
    settings.registerCoreKeys();
    settings.registerKey("username", nullptr);
    settings.registerKey("timespan", "1");
}

class SettingsTest : public testing::Test {
protected:
    // Registration happens before setEffects, so registering keys records no events. Every test's
    // events come only from its own calls.
    void SetUp() override
    {
        registerStartupKeys(settings);
        settings.setEffects(&effects);
    }

    // The slot folder's player-data path is expected to end in a separator, since the file name is
    // appended directly.
    std::string settingsPath() const { return folders.playerData() + Settings::fileName; }
    void writeSettingsFile(const std::string& text) const { writeFile(settingsPath(), text); }

    SlotFolders folders;
    Settings settings;
    RecordingEffects effects;
};

TEST_F(SettingsTest, LoadStartsFromDefaultsAndTakesTheFileValues)
{
    struct Case {
        const char* name;
        const char* file; // null: no file
        // True when load() is expected to report Loaded. A refused or missing file leaves every
        // value at its default either way.
        bool read;
        const char* sound;
        const char* music;
        const char* language;
        float soundVolume;
        float musicVolume;
    };
    const Case cases[] = {
        {"no file", nullptr, false, "1", "1", "en", 1.0f, 1.0f},
        {"every core key",
            "<settings><fullscreen value=\"0\"/><sound value=\"0.25\"/><music value=\"0.5\"/>"
            "<language value=\"de\"/></settings>",
            true, "0.25", "0.5", "de", 0.25f, 0.5f},
        {"file lacks music", "<settings><sound value=\"0\"/></settings>", true, "0", "1", "en", 0.0f, 1.0f},
        {"empty music value restores its default", "<settings><music value=\"\"/></settings>", true, "1", "1",
            "en", 1.0f, 1.0f},
        {"declaration and line breaks",
            "<?xml version=\"1.0\"?>\r\n<settings>\r\n  <music value=\"0.75\"/>\r\n</settings>\r\n", true,
            "1", "0.75", "en", 1.0f, 0.75f},
        {"file cut short is refused whole", "<settings><sound value=\"0.5\"/><music val", false, "1", "1",
            "en", 1.0f, 1.0f},
        {"file cut after a value is refused whole", "<settings><sound value=\"0.5\"/>", false, "1", "1", "en",
            1.0f, 1.0f},
        {"other root is no settings file", "<tutorials><music value=\"0\"/></tutorials>", false, "1", "1",
            "en", 1.0f, 1.0f},
        {"nested elements are no values", "<settings><group><music value=\"0\"/></group></settings>", true,
            "1", "1", "en", 1.0f, 1.0f},
        {"binary junk", "\x01\xff\xfe<<>>\"=/\x7f", false, "1", "1", "en", 1.0f, 1.0f},
    };
    // The cases share one fixture store, so each one starts from a clean slate: the previous
    // case's file is removed, and non-default values are set that the load must replace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settingsPath());
        if (c.file)
            writeSettingsFile(c.file);
        // Values other than the defaults, so a load that kept old values instead of starting from
        // the defaults would show "0.3" or "fr".
        settings.set("sound", "0.3");
        settings.set("music", "0.3");
        settings.set("language", "fr");

        EXPECT_EQ(settings.load() == JX::FileLoad::Loaded, c.read);
        EXPECT_EQ(settings.get("sound"), c.sound);
        EXPECT_EQ(settings.get("music"), c.music);
        EXPECT_EQ(settings.get("language"), c.language);
        EXPECT_FLOAT_EQ(settings.soundVolume(), c.soundVolume);
        EXPECT_FLOAT_EQ(settings.musicVolume(), c.musicVolume);
    }
}

TEST_F(SettingsTest, UnreadableFileLeavesEveryDefault)
{
    settings.set("sound", "0.3");
    // A directory at the file's path makes opening it fail, which is a different failure from a
    // missing or malformed file.
    std::filesystem::create_directory(settingsPath());

    EXPECT_NE(settings.load(), JX::FileLoad::Loaded);
    // Every key is checked, including sound, which was set to 0.3 just before the failed load.
    for (size_t i = 0; i < settings.count(); ++i)
        EXPECT_EQ(settings.at(i).value, settings.at(i).defaultValue) << settings.at(i).name.c_str();
    EXPECT_FLOAT_EQ(settings.soundVolume(), 1.0f);
}

TEST_F(SettingsTest, LoadAppliesEveryKeyInRegistrationOrder)
{
    writeSettingsFile("<settings><fullscreen value=\"1\"/></settings>");
    settings.load();
    // Every registered key is applied in registration order, even those whose values did not
    // change. The four core keys have their own effects, while username and timespan go through
    // settingChanged.
    const std::vector<std::string> expected
        = {"fullscreen on", "sound", "music", "language", "username changed", "timespan changed"};
    EXPECT_EQ(effects.events, expected);
}

TEST_F(SettingsTest, UnregisteredKeyFromTheFileSurvivesASave)
{
    // The quote inside the third element's name makes it a key that could not be written back as
    // an attribute-style element, so the save is expected to drop it while keeping custom_flag.
    writeSettingsFile("<settings><sound value=\"0.5\"/><custom_flag value=\"yes\"/>"
                      "<bad\"key value=\"1\"/></settings>");
    ASSERT_EQ(settings.load(), JX::FileLoad::Loaded);
    EXPECT_EQ(settings.get("custom_flag"), "yes");
    ASSERT_TRUE(settings.save());

    const std::string saved = readFile(settingsPath());
    EXPECT_NE(saved.find("<custom_flag value=\"yes\"/>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("bad"), std::string::npos) << "a key that cannot be written back is dropped";

    // A fresh store with only the start-up keys checks that the saved file carries custom_flag on
    // its own merits, not through state left in the first store.
    Settings reloaded;
    registerStartupKeys(reloaded);
    ASSERT_EQ(reloaded.load(), JX::FileLoad::Loaded);
    EXPECT_EQ(reloaded.get("custom_flag"), "yes");
    EXPECT_EQ(reloaded.get("sound"), "0.5");
}

TEST_F(SettingsTest, UnknownKeysBeyondTheBoundAreDroppedAndNotWrittenBack)
{
    std::string text = "<settings><music value=\"0.5\"/>";
    // One hundred more unknown keys than the bound, so some must be dropped.
    const size_t unknown = Settings::maxUnknownKeys + 100;
    for (size_t i = 0; i < unknown; ++i)
        text += "<k" + std::to_string(i) + " value=\"1\"/>";
    text += "<sound value=\"0.25\"/></settings>";
    writeSettingsFile(text);
    ASSERT_EQ(settings.load(), JX::FileLoad::Loaded);
    // The six keys added by registerStartupKeys. Any further entries are unknown keys kept from
    // the file, up to the bound.
    const size_t registered = 6;
    EXPECT_EQ(settings.count(), registered + Settings::maxUnknownKeys);
    EXPECT_EQ(settings.get("music"), "0.5");
    // Sound comes after every unknown key in the text, so reaching the bound must not stop the
    // read.
    EXPECT_EQ(settings.get("sound"), "0.25") << "known keys after the bound are still read";
    const std::string saved = settings.toText().c_str();
    EXPECT_NE(saved.find("<k0 value"), std::string::npos);
    // The last unknown key, numbered unknown - 1, lies past the bound, so it was never kept and
    // cannot appear in the saved text.
    EXPECT_EQ(saved.find("<k" + std::to_string(unknown - 1) + " value"), std::string::npos);
}

TEST_F(SettingsTest, AnOversizedFileIsRefusedWholeAndKeptAside)
{
    struct Case {
        const char* name;
        uintmax_t size;
    };
    // Both sizes are expected to be over the store's size limit, one slightly and one by far.
    const Case cases[] = {{"300 KiB", 300 * 1024}, {"100 MB", 100'000'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of kept-aside files is process-wide, so it is cleared first, letting the
        // entry count below reflect only this case.
        JX::UnreadableFiles::instance().clear();
        const std::filesystem::path kept = settingsPath() + ".unreadable";
        std::filesystem::remove(kept);
        // A value that runs to the file's end, so that every key after it sits beyond any cut.
        writeSettingsFile("<settings><music value=\"0.5\"/><padding value=\"");
        // resize_file extends the file with zero bytes inside the open padding value. The tail
        // appended next adds fewer than 64 bytes, so the file ends just under the case's size.
        std::filesystem::resize_file(settingsPath(), c.size - 64);
        std::ofstream(settingsPath(), std::ios::app) << "\"/><sound value=\"0.25\"/></settings>";
        // Taken before load so the kept-aside copy can be compared with exactly the bytes that
        // were refused.
        const uintmax_t size = std::filesystem::file_size(settingsPath());

        EXPECT_EQ(settings.load(), JX::FileLoad::Unreadable);
        EXPECT_EQ(settings.get("music"), "1") << "nothing of a refused file is read";
        EXPECT_EQ(settings.get("sound"), "1");
        // The refused file is moved, not copied: nothing is left under the settings name, and its
        // full size turns up under the ".unreadable" name.
        EXPECT_FALSE(std::filesystem::exists(settingsPath()));
        ASSERT_TRUE(std::filesystem::exists(kept));
        EXPECT_EQ(std::filesystem::file_size(kept), size);
        ASSERT_EQ(JX::UnreadableFiles::instance().entries().size(), 1u);
        // The entry records only the file name, not the folder it sits in.
        EXPECT_STREQ(JX::UnreadableFiles::instance().entries()[0].keptAs.c_str(), "settings.dat.unreadable");
    }
    JX::UnreadableFiles::instance().clear();
}

TEST_F(SettingsTest, CharacterReferencesRoundTripOrStayAsWritten)
{
    struct Case {
        const char* written;
        const char* read;
    };
    // Each row pairs the text written into the file with what get() should return. References that
    // are decoded come back as the character's UTF-8 bytes, and those that are not decoded come
    // back exactly as written.
    const Case cases[] = {
        {"Ann&#0;Smith", "Ann&#0;Smith"},
        {"ann&#256;@example.org", "ann\xC4\x80@example.org"},
        {"&#x1F0A1;", "\xF0\x9F\x82\xA1"},
        {"&#;", "&#;"},
        {"&#xD800;", "&#xD800;"},
        {"&#1114112;", "&#1114112;"},
        {"&#65;&#x42;", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        writeSettingsFile(std::string("<settings><username value=\"") + c.written + "\"/></settings>");
        ASSERT_EQ(settings.load(), JX::FileLoad::Loaded);
        EXPECT_STREQ(settings.get("username").c_str(), c.read);
        // Saving and loading again must give the same text. A reference that was kept as written
        // must therefore be escaped on save, so that it is not decoded on the second read.
        ASSERT_TRUE(settings.save());
        ASSERT_EQ(settings.load(), JX::FileLoad::Loaded);
        EXPECT_STREQ(settings.get("username").c_str(), c.read) << "after writing and reading back";
    }
}

// Calls that name an unknown key affect nothing: set neither creates the key nor triggers any
// effect.
TEST_F(SettingsTest, MissingKeyReadsEmptyAndCannotBeSet)
{
    EXPECT_TRUE(settings.get("nothing").empty());
    EXPECT_FALSE(settings.isRegistered("nothing"));
    EXPECT_FALSE(settings.set("nothing", "1"));
    EXPECT_FALSE(settings.isRegistered("nothing"));
    EXPECT_TRUE(effects.events.empty());
}

TEST_F(SettingsTest, FirstRegistrationKeepsItsDefault)
{
    // The fixture registered both keys already, so these calls must change neither the defaults
    // nor the values nor the position of fullscreen as the first entry.
    settings.registerKey("sound", "0");
    settings.registerCoreKeys();
    EXPECT_EQ(settings.get("sound"), "1");
    EXPECT_EQ(settings.get("fullscreen"), "0") << "the game registers its default before the core";
    EXPECT_EQ(settings.at(0).name, "fullscreen");
    EXPECT_TRUE(settings.get("username").empty()) << "registered without a default";
}

TEST_F(SettingsTest, SetStoresChangedTextsAndAppliesThem)
{
    struct Step {
        const char* name;
        const char* key;
        const char* text;
        bool changed;
        std::vector<std::string> events;
    };
    // The steps run in order against one store, so each "changed" depends on the step before.
    // After "empty text" sets username to "", a null text equals the stored empty value and counts
    // as no change.
    const Step steps[] = {
        {"new sound volume", "sound", "0.5", true, {"sound"}},
        {"same sound volume again", "sound", "0.5", false, {}},
        {"music off", "music", "0", true, {"music"}},
        {"full screen on", "fullscreen", "1", true, {"fullscreen on"}},
        {"full screen on again", "fullscreen", "1", false, {}},
        {"full screen off", "fullscreen", "0", true, {"fullscreen off"}},
        {"language", "language", "de", true, {"language"}},
        {"any other key is noticed", "username", "Ann", true, {"username changed"}},
        {"comparison is case-sensitive", "username", "ann", true, {"username changed"}},
        {"empty text", "username", "", true, {"username changed"}},
        {"null text is empty", "username", nullptr, false, {}},
        {"unregistered key", "nothing", "1", false, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        effects.events.clear();
        EXPECT_EQ(settings.set(step.key, step.text), step.changed);
        EXPECT_EQ(effects.events, step.events);
    }
    // Only the changed steps apply: sound ends at 0.5, and music at 0 after "music off".
    EXPECT_FLOAT_EQ(settings.soundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.musicVolume(), 0.0f);
}

// A reader without a notice of its own reads a value again only when the count moved.
TEST_F(SettingsTest, TheChangeCountMovesWithEveryChangeOfAValueAndOnlyThen)
{
    // Each action is wrapped in a std::function so that sets, reads, registrations, reset and load
    // can be checked against the same counter.
    const struct Step {
        const char* name;
        std::function<void()> action;
        bool moves;
    } steps[] = {
        {"a changed value", [&] { settings.set("username", "Ann"); }, true},
        {"the same value again", [&] { settings.set("username", "Ann"); }, false},
        {"an unregistered key", [&] { settings.set("nothing", "1"); }, false},
        {"a reading of a value", [&] { (void)settings.get("username"); }, false},
        {"a new key", [&] { settings.registerKey("fourcolour", "0"); }, true},
        {"a key registered again", [&] { settings.registerKey("fourcolour", "1"); }, false},
        {"reset", [&] { settings.reset(); }, true},
        {"load", [&] { (void)settings.loadText("<settings><fourcolour value=\"1\"/></settings>"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only whether the counter moves matters, not by how much.
        const uint32_t before = settings.changes();
        step.action();
        EXPECT_EQ(settings.changes() != before, step.moves);
    }
}

TEST_F(SettingsTest, NumberSettersFormatTheirValues)
{
    struct Case {
        const char* name;
        std::function<bool(Settings&)> set;
        const char* expected;
    };
    // setFloat is expected to format like printf's "%f", with six decimals, while setInt and
    // setBool give plain decimal integers.
    const Case cases[] = {
        {"bool false", [](Settings& s) { return s.setBool("timespan", false); }, "0"},
        {"bool true", [](Settings& s) { return s.setBool("timespan", true); }, "1"},
        {"int", [](Settings& s) { return s.setInt("timespan", -42); }, "-42"},
        {"float has six decimals", [](Settings& s) { return s.setFloat("timespan", 0.5f); }, "0.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.set(settings));
        EXPECT_EQ(settings.get("timespan"), c.expected);
    }
}

TEST_F(SettingsTest, VolumesAreTheNumbersWithinZeroAndOne)
{
    struct Case {
        const char* text;
        float volume;
    };
    // Volumes are clamped to [0, 1]: "2" reads as 1 and "-1" as 0, while text that is not a
    // number, including "nan", reads as 0.
    const Case cases[] = {{"0.5", 0.5f}, {"0", 0.0f}, {"1", 1.0f}, {"0.000001", 0.000001f}, {"2", 1.0f},
        {"-1", 0.0f}, {"loud", 0.0f}, {"nan", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings.set("music", c.text);
        EXPECT_FLOAT_EQ(settings.musicVolume(), c.volume);
    }
}

TEST_F(SettingsTest, ResetRestoresDefaultsAndVolumes)
{
    settings.set("sound", "0.2");
    settings.set("username", "Ann");
    // Reset goes back to the registered defaults. Username was registered without a default, so it
    // reads as empty.
    settings.reset();
    EXPECT_EQ(settings.get("sound"), "1");
    EXPECT_TRUE(settings.get("username").empty());
    EXPECT_FLOAT_EQ(settings.soundVolume(), 1.0f);
}

TEST_F(SettingsTest, SavedFileIsOnePlainLineInRegistrationOrder)
{
    settings.set("username", "Ann Lee");
    ASSERT_TRUE(settings.save());
    // No XML declaration, no line breaks, and keys in registration order, with the space in "Ann
    // Lee" kept as it is.
    EXPECT_EQ(readFile(settingsPath()),
        "<settings><fullscreen value=\"0\"/><sound value=\"1\"/><music value=\"1\"/>"
        "<language value=\"en\"/><username value=\"Ann Lee\"/><timespan value=\"1\"/></settings>");
}

TEST_F(SettingsTest, ValuesTypedByThePlayerReadBackIntact)
{
    // Quotes, ampersands, angle brackets, already-escaped text, apostrophes, tabs, line breaks,
    // surrounding spaces and multi-byte UTF-8. Each must be escaped on save and decoded on load so
    // that it reads back unchanged.
    const char* values[] = {
        "say \"hi\"",
        "fish & chips",
        "<b>bold</b>",
        "a&amp;b",
        "it's",
        "100%",
        "tab\there",
        "two\nlines",
        "cr\rlf",
        "  spaced  out  ",
        "\xc3\xa9t\xc3\xa9",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(settings.set("username", value));
        ASSERT_TRUE(settings.save());
        const std::string saved = readFile(settingsPath());
        // A raw tab, CR or LF would break the one-line format, so these characters must be written
        // as escapes.
        EXPECT_EQ(saved.find_first_of("\r\n\t"), std::string::npos) << "the file stays one line";

        Settings reloaded;
        registerStartupKeys(reloaded);
        ASSERT_EQ(reloaded.load(), JX::FileLoad::Loaded);
        EXPECT_EQ(reloaded.get("username"), value);
    }
}

TEST_F(SettingsTest, EmptyValueReadsBackAsTheDefault)
{
    // An empty value is accepted and held in memory, yet on reload it counts as no value and gives
    // way to the default "1", matching the empty-music load case.
    ASSERT_TRUE(settings.set("timespan", ""));
    EXPECT_TRUE(settings.get("timespan").empty());
    ASSERT_TRUE(settings.save());
    ASSERT_EQ(settings.load(), JX::FileLoad::Loaded);
    EXPECT_EQ(settings.get("timespan"), "1");
}

TEST_F(SettingsTest, FailedSaveReportsFalse)
{
    // Points the player-data slot at a folder that does not exist, so the save has nowhere to
    // create the file.
    JX::PathBuilder::instance().setDirectory(
        JX::PathBuilder::Slot_PlayerData, (folders.playerData() + "missing/").c_str());
    EXPECT_FALSE(settings.save());
}

TEST_F(SettingsTest, FailedSaveKeepsThePreviousFile)
{
    ASSERT_TRUE(settings.save());
    const std::string before = readFile(settingsPath());
    // Losing the finished temporary file makes the final rename fail.
    JX::setAtomicWriteHook([](const char* temporaryPath) { std::filesystem::remove(temporaryPath); });
    settings.set("username", "Ann");
    const bool saved = settings.save();
    // Cleared right after the save, so the hook affects only this one save and no later ones.
    JX::setAtomicWriteHook(nullptr);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(settingsPath()), before);
}

} // namespace
