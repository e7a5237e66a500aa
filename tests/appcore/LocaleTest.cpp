/*
 * Tests Locale, a table of texts keyed by name hash, and LocaleManager, which picks the language
 * from Settings. The table sorts itself lazily on the first lookup after a new key and replaces
 * the text of a repeated key. It translates only text that starts with a percent sign, and it can
 * prefer a variant key ending in a suffix. Files are named from a base name and a language code
 * and are read, plain or sealed, from the resources folder. The fixture writes those files before
 * each load.
 */
#include "appcore/Locale.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"

#include "support/SlotFolders.h"
#include "core/NameHash.h"
#include "data/SealedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using JX::Locale;
using JX::TString;

void add(Locale& locale, const char* key, const char* text)
{
    // Keys are stored as nameHash values, so lookups by string only match if they hash the same
    // way.
    locale.add(JX::nameHash(key), text);
}

TEST(Locale, LookupFindsEveryKeyWhateverTheOrderOfAddition)
{
    std::vector<int> order(300);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The fixed seed 7 keeps the shuffled order the same on every run while leaving it unsorted.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));

    Locale locale;
    for (int n : order)
        add(locale, ("key" + std::to_string(n)).c_str(), ("text " + std::to_string(n)).c_str());
    ASSERT_EQ(locale.count(), order.size());
    for (size_t n = 0; n < order.size(); ++n)
        EXPECT_EQ(locale.textOf(("key" + std::to_string(n)).c_str()), ("text " + std::to_string(n)).c_str());
    // key300 is one past the 300 keys added.
    EXPECT_TRUE(locale.textOf("key300").empty());
}

TEST(Locale, EmptyTableAnswersEmptyTexts)
{
    Locale locale;
    EXPECT_TRUE(locale.textOf("play").empty());
    // An unknown key gives an empty text, whether asked directly or through translate.
    EXPECT_TRUE(locale.translate("%play").empty());
}

TEST(Locale, SortsOnTheFirstLookupAfterANewKey)
{
    Locale locale;
    for (const char* key : {"e", "d", "c", "b", "a", "f"})
        add(locale, key, key);
    EXPECT_FALSE(locale.isSorted());
    EXPECT_EQ(locale.textOf("c"), "c");
    // The sort waits until a lookup needs it.
    EXPECT_TRUE(locale.isSorted());
    add(locale, "c", "changed");
    // Replacing the text of a key already present adds no new key, so no new sort is due.
    EXPECT_TRUE(locale.isSorted()) << "replacing a text keeps the order";
    add(locale, "g", "g");
    EXPECT_FALSE(locale.isSorted());
    EXPECT_EQ(locale.textOf("c"), "changed");
}

TEST(Locale, SameKeyTwiceKeepsOneEntryWithTheSecondText)
{
    struct Case {
        const char* name;
        bool lookUpBetween;
    };
    // The duplicate is checked both before any sort and after one, since a lookup may find the
    // table in either state.
    for (const Case& c : {Case {"while unsorted", false}, Case {"after a sort", true}}) {
        SCOPED_TRACE(c.name);
        Locale locale;
        add(locale, "other", "x");
        add(locale, "play", "first");
        if (c.lookUpBetween)
            locale.textOf("other");
        add(locale, "play", "second");
        EXPECT_EQ(locale.count(), 2u);
        EXPECT_EQ(locale.textOf("play"), "second");
    }
}

TEST(Locale, TranslateNamesKeysWithThePercentSign)
{
    Locale locale;
    add(locale, "play", "Spielen");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only a leading percent sign names a key, and "%%" at the start escapes it, so "%%50" reads
    // "%50". A lone "%" or an unknown key gives empty text, while "50%" is left as written.
    const Case cases[] = {
        {"Play", "Play"},
        {"%play", "Spielen"},
        {"%%50", "%50"},
        {"%%", "%"},
        {"%missing", ""},
        {"", ""},
        {"%", ""},
        {"50%", "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TString text(c.text);
        EXPECT_EQ(locale.translate(text), c.expected);
    }
}

TEST(Locale, AVariantReadsTheKeysThatHaveOneAndTheOthersAsThey)
{
    Locale locale;
    add(locale, "deal", "Press Enter");
    add(locale, "deal_pad", "Press X");
    add(locale, "title", "Pay table");
    struct Case {
        const char* variant;
        const char* text;
        const char* expected;
    };
    // With variant "pad", "%deal" first tries deal_pad and falls back to deal when there is none.
    // An unknown variant such as "other" also leaves the base key.
    const Case cases[] = {
        {"", "%deal", "Press Enter"},
        {"pad", "%deal", "Press X"},
        {"pad", "%title", "Pay table"},
        {"pad", "%deal_pad", "Press X"},
        {"pad", "%missing", ""},
        {"other", "%deal", "Press Enter"},
        // A variant too long to keep leaves the one in force.
        {"averyveryverylongvariant", "%deal", "Press Enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.text);
        // Resetting to "" before each case makes sure a refused long variant leaves "" in force,
        // not the previous case's variant.
        locale.setVariant("");
        locale.setVariant(c.variant);
        EXPECT_EQ(locale.translate(TString(c.text)), c.expected);
    }
    // A 200-character key leaves no room for "_pad", so the lookup uses the plain key.
    const std::string longName(200, 'k');
    add(locale, longName.c_str(), "long");
    locale.setVariant("pad");
    EXPECT_EQ(locale.textOf(longName.c_str()), "long") << "a name with no room for the variant reads as it is";
}

TEST(Locale, FileNameComesFromTheBaseNameAndAPlainCode)
{
    struct Case {
        const char* base;
        const char* code;
        const char* expected; // null: refused
    };
    // The code goes after an underscore before ".xml", and ".xml" is added when the base lacks it.
    // An empty code, a null code, and codes with a slash, a space or ".." are refused and leave
    // the name empty, while the hyphen in "pt-BR" passes.
    const Case cases[] = {
        {"locale.xml", "en", "locale_en.xml"},
        {"locale", "de", "locale_de.xml"},
        {"locale.xml", "pt-BR", "locale_pt-BR.xml"},
        {"locale.xml", "", nullptr},
        {"locale.xml", nullptr, nullptr},
        {"locale.xml", "../x", nullptr},
        {"locale.xml", "e n", nullptr},
        {"locale.xml", "en/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / " + (c.code ? c.code : "(null)"));
        TString name;
        EXPECT_EQ(Locale::fileNameFor(c.base, c.code, name), c.expected != nullptr);
        EXPECT_EQ(name, c.expected ? c.expected : "");
    }
}

class LocaleFiles : public testing::Test {
protected:
    void writeText(const std::string& name, const std::string& text) const
    {
        // Writes into the resources folder, where loadFile("locale.xml", code) looks for
        // locale_<code>.xml.
        writeFile(folders.resources() + name, text);
    }
    void writeSealed(const std::string& name, const char* text) const
    {
        TString sealed(text);
        ASSERT_TRUE(JX::seal(sealed, true));
        // Copies exactly length() bytes, so sealed content after any zero byte is kept.
        writeText(name, std::string(sealed.data(), sealed.length()));
    }

    SlotFolders folders;
};

TEST_F(LocaleFiles, ReadsTheValuesOfTheFile)
{
    // The "desktop" os section is read and the "!desktop" one is skipped. The other_os element
    // does not count as a section, so hidden2 is dropped too, and &amp; is decoded.
    writeText("locale_en.xml",
        "<?xml version=\"1.0\"?>\n<texts>\n"
        "  <play value=\"Play\"/>\n"
        "  <lines value=\"one\n  two\tthree\"/>\n"
        "  <amp value=\"Fish &amp; chips\"/>\n"
        "  <empty value=\"\"/>\n"
        "  <os value=\"desktop\"><shown value=\"yes\"/></os>\n"
        "  <os value=\"!desktop\"><hidden value=\"no\"/></os>\n"
        "  <other_os value=\"desktop\"><hidden2 value=\"no\"/></other_os>\n"
        "</texts>\n");
    Locale locale;
    ASSERT_TRUE(locale.loadFile("locale.xml", "en"));
    EXPECT_EQ(locale.textOf("play"), "Play");
    EXPECT_EQ(locale.textOf("lines"), "one\n  two\tthree") << "whitespace stays as written";
    EXPECT_EQ(locale.textOf("amp"), "Fish & chips");
    EXPECT_EQ(locale.textOf("shown"), "yes");
    EXPECT_TRUE(locale.textOf("hidden").empty());
    EXPECT_TRUE(locale.textOf("hidden2").empty());
    EXPECT_TRUE(locale.textOf("os").empty()) << "section markers are no texts";
    // The four texts are play, lines, amp and shown.
    EXPECT_EQ(locale.count(), 4u) << "the root and empty values add nothing";
}

TEST_F(LocaleFiles, ReadsSealedFiles)
{
    writeSealed("locale_en.xml", "<texts><play value=\"Play\"/></texts>");
    Locale locale;
    ASSERT_TRUE(locale.loadFile("locale.xml", "en"));
    EXPECT_EQ(locale.textOf("play"), "Play");
}

TEST_F(LocaleFiles, FailedLoadsClearOrKeepTheTable)
{
    struct Case {
        const char* name;
        const char* code;
        size_t countAfter;
    };
    writeText("locale_en.xml", "<texts><play value=\"Play\"/><back value=\"Back\"/></texts>");
    writeSealed("locale_xx.xml", "<texts><play value=\"Jouer\"/></texts>");
    std::string damaged = readFile(folders.resources() + "locale_xx.xml");
    // Flipping bits of the first byte damages the sealed file while it still exists.
    damaged[0] = static_cast<char>(damaged[0] ^ 0x21);
    writeText("locale_xx.xml", damaged);

    const Case cases[] = {
        {"missing file clears", "fr", 0},
        {"unsafe code clears", "../res/locale_en", 0},
        {"damaged sealed file keeps the table", "xx", 2},
    };
    // Each case starts from the two English entries. A missing file or a refused code empties the
    // table, while a damaged sealed file leaves the earlier table in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Locale locale;
        ASSERT_TRUE(locale.loadFile("locale.xml", "en"));
        EXPECT_FALSE(locale.loadFile("locale.xml", c.code));
        EXPECT_EQ(locale.count(), c.countAfter);
    }
}

// Counts the relayout requests of the text manager.
struct RelayoutCounter {
    int requests = 0;
    void request() { ++requests; }
};

TEST_F(LocaleFiles, ManagerLoadsTheLanguageOrFallsBackToEnglish)
{
    struct Case {
        const char* name;
        const char* language;
        bool withEnglish;
        bool withGerman;
        const char* play;
    };
    const Case cases[] = {
        {"chosen language", "de", true, true, "Spielen"},
        {"missing language falls back", "de", true, false, "Play"},
        {"unsafe code falls back", "../res/locale_de", true, true, "Play"},
        {"no English either leaves no texts", "de", false, false, ""},
        {"English chosen", "en", true, true, "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed first, so each case sees only the files it writes.
        std::filesystem::remove(folders.resources() + "locale_en.xml");
        std::filesystem::remove(folders.resources() + "locale_de.xml");
        if (c.withEnglish)
            writeText("locale_en.xml", "<texts><play value=\"Play\"/></texts>");
        if (c.withGerman)
            writeText("locale_de.xml", "<texts><play value=\"Spielen\"/></texts>");

        JX::Settings settings;
        settings.registerCoreKeys();
        settings.set("language", c.language);
        JX::LocaleManager manager(settings);
        RelayoutCounter counter;
        // The closure counts relayout requests. Each Load must ask for exactly one, whether it
        // found the language, fell back or found no texts.
        manager.setRelayoutRequest(JX::Closure<void>(&counter, &RelayoutCounter::request));
        manager.Load();

        EXPECT_EQ(manager.textOf("play"), c.play);
        EXPECT_EQ(counter.requests, 1);
    }
}

TEST(ShippedTexts, EnglishFileHoldsTheMenuTexts)
{
    SlotFolders folders;
    // Reads the shipped file from the source tree through the manager's base name and fallback
    // code.
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, TOLVIK_SOURCE_RES "/");
    Locale locale;
    ASSERT_TRUE(locale.loadFile(JX::LocaleManager::baseName, JX::LocaleManager::fallbackCode));
    for (const char* key : {"play", "back", "menu_options", "unlimited", "minutes", "hours", "online_alltime",
             "online_weekly", "online_daily", "hiscore_noentry", "desc_startdate"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(locale.textOf(key).empty());
    }
}

} // namespace
