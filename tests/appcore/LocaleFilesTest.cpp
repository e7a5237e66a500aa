// The game's text files: German has exactly the keys of English, each once, with a
// text and the same placeholders, so a key added to one file only fails here by name.
#include "LocaleFileComparison.h"

#include "core/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts one difference per line in the failure message.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Reads from the source resource folder. A failed read is recorded as a failure, but parsing still
// runs on whatever text holds.
std::vector<LocaleFiles::Entry> readResourceFile(const char* name)
{
    JX::TString text;
    EXPECT_TRUE(JX::readFileBytes((std::string(TOLVIK_SOURCE_RES) + "/" + name).c_str(), text)) << name;
    return JX::readLocaleEntries(text.c_str());
}

TEST(TextFiles, GermanHasEveryEnglishKeyWithTheSamePlaceholders)
{
    const std::vector<LocaleFiles::Entry> english = readResourceFile("locale_en.xml");
    const std::vector<LocaleFiles::Entry> german = readResourceFile("locale_de.xml");
    // Guards against both files reading empty, which would let the comparison pass with nothing
    // compared.
    ASSERT_GT(english.size(), 100u);
    const std::vector<std::string> problems
        = LocaleFiles::compare("locale_en.xml", english, "locale_de.xml", german);
    EXPECT_TRUE(problems.empty()) << joinLines(problems);
}

TEST(TextFiles, ReadsKeysAndTextsAsTheGameDoes)
{
    const std::vector<LocaleFiles::Entry> entries = JX::readLocaleEntries(
        "<?xml version=\"1.0\"?>\n<locale>\n  <!-- a comment -->\n  <play value=\"Play\"/>\n"
        "  <two value=\"line one\nline  two\"/>\n"
        "  <none value=\"\"/>\n</locale>\n");
    // The comment gives no entry, while the empty value is kept as an entry so the comparison can
    // report it.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "play");
    EXPECT_EQ(entries[0].text, "Play");
    // The newline and the double space inside the value stay as written.
    EXPECT_EQ(entries[1].text, "line one\nline  two");
    EXPECT_EQ(entries[2].key, "none");
    EXPECT_EQ(entries[2].text, "");
}

TEST(TextFiles, PlaceholdersKeepOrderAndKind)
{
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // In "ends in 50%" the percent sign ends the text before any conversion, so it is reported as
    // "?".
    const Case cases[] = {
        {"no placeholder", {}},
        {"100%% sure", {}},
        {"%s of %u", {"s", "u"}},
        {"%-8.2f and %lld and %05lu", {"f", "lld", "lu"}},
        {"%%s is literal, %d is not", {"d"}},
        {"ends in 50%", {"?"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleFiles::placeholders(c.text), c.expected) << c.text;
}

TEST(TextFiles, ComparisonNamesEveryDifferenceByKey)
{
    const std::vector<LocaleFiles::Entry> english = {
        {"same", "Cash: %s"},
        {"only_en", "Hello"},
        {"order", "%s at %u"},
        {"kind", "level %u"},
        {"twice", "a"},
        {"twice", "b"},
        {"blank", "text"},
    };
    const std::vector<LocaleFiles::Entry> german = {
        {"same", "Guthaben: %s"},
        {"order", "%u um %s"},
        {"kind", "Level %s"},
        {"twice", "a"},
        {"blank", ""},
        {"only_de", "Hallo"},
    };
    // The per-file checks of en and then de come first, then the first file's keys in their order,
    // then the keys only de has.
    const std::vector<std::string> expected = {
        "twice: twice in en",
        "blank: empty in de",
        "only_en: only in en",
        "order: placeholders \"%s %u\" in en but \"%u %s\" in de",
        "kind: placeholders \"%u\" in en but \"%s\" in de",
        "only_de: only in de",
    };
    EXPECT_EQ(LocaleFiles::compare("en", english, "de", german), expected);
}

} // namespace
