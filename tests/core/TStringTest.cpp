/*
 * Tests JX::TString, a byte string with its own growth rule, printf-style formatting, cutting,
 * parsing and file loading. A new string holds no buffer, reporting capacity 0, until a character
 * is stored. Growth rounds the request down to a multiple of 32 and adds 32. Most tests loop over
 * case tables. The TStringFile fixture gives each test its own file, named by test and process id,
 * and deletes it afterwards.
 */
#include "core/TString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using JX::TString;

TEST(TString, NewStringSharesTheEmptyBufferUntilACharacterIsStored)
{
    TString text;
    EXPECT_EQ(text.capacity(), 0u);
    EXPECT_STREQ(text.c_str(), "");
    text.clear();
    // Clearing or dropping characters of a buffer-less string must not allocate one.
    text.dropLast(3);
    EXPECT_EQ(text.capacity(), 0u);
    text.append('a');
    // Storing a single character already allocates the smallest block of 32.
    EXPECT_EQ(text.capacity(), 32u);
    EXPECT_STREQ(text.c_str(), "a");
}

TEST(TString, GrowthRoundsTheRequestDownToThirtyTwoAndAddsThirtyTwo)
{
    struct Case {
        size_t characters;
        size_t capacity;
    };
    // The numbers fit characters plus one rounded down to 32 and then plus 32: 30 gives 31, hence
    // 0 + 32 = 32, while 31 gives 32, hence 64; 100 gives 101, hence 96 + 32 = 128.
    const Case cases[] = {{0, 32}, {30, 32}, {31, 64}, {62, 64}, {63, 96}, {100, 128}, {127, 160}};
    for (const Case& c : cases) {
        TString text;
        ASSERT_TRUE(text.reserve(c.characters));
        EXPECT_EQ(text.capacity(), c.capacity) << c.characters << " characters";
    }
}

TEST(TString, FormattingAHundredCharactersAllocatesOneHundredTwentyEight)
{
    TString text;
    text.format("%s", std::string(100, 'x').c_str());
    EXPECT_EQ(text.length(), 100u);
    // Formatting follows the same rule: 101 rounds down to 96, and adding 32 gives 128.
    EXPECT_EQ(text.capacity(), 128u);
}

TEST(TString, FormatReplacesAndAppendFormatExtends)
{
    TString text("old content");
    // format throws away the old content rather than appending to it.
    text.format("%d-%s", 42, "x");
    EXPECT_STREQ(text.c_str(), "42-x");
    // %05.1f pads 2.5 with zeros to five characters, giving 002.5.
    text.appendFormat("/%05.1f", 2.5);
    EXPECT_STREQ(text.c_str(), "42-x/002.5");
    const std::string longer(300, 'y');
    // 300 characters exceed the current capacity, so appendFormat must grow and still write the
    // whole result.
    text.appendFormat("%s", longer.c_str());
    EXPECT_EQ(text.length(), 10u + 300u);
    EXPECT_EQ(std::string(text.c_str() + 10), longer);
    // A null format clears the string.
    text.format(nullptr);
    EXPECT_TRUE(text.empty());
}

TEST(TString, AssignAndAppendHandleNullEmptyAndSelf)
{
    TString text("abc");
    // Appending a null pointer changes nothing.
    text.append(static_cast<const char*>(nullptr));
    EXPECT_STREQ(text.c_str(), "abc");
    // The source is the string's own buffer, yet the result must be the text doubled.
    text.append(text);
    EXPECT_STREQ(text.c_str(), "abcabc");
    // Assigning from inside its own buffer: "abcabc" + 3 is "abc", and two characters of it give
    // "ab".
    text.assign(text.c_str() + 3, 2);
    EXPECT_STREQ(text.c_str(), "ab");
    text = static_cast<const char*>(nullptr);
    EXPECT_TRUE(text.empty());
    text.assign("xyz", 0);
    EXPECT_TRUE(text.empty());
    // With an explicit length, bytes after an embedded zero are kept and counted.
    text.assign("a\0b", 3);
    EXPECT_EQ(text.length(), 3u);
}

TEST(TString, AppendUnlessEndsWithAddsOneSeparator)
{
    TString path("dir");
    // The second call sees the trailing '/' and adds nothing.
    path.appendUnlessEndsWith('/');
    path.appendUnlessEndsWith('/');
    EXPECT_STREQ(path.c_str(), "dir/");
    TString windows("dir\\");
    // The text already ends with one of the listed characters, a backslash, so '/' is not added.
    windows.appendUnlessEndsWithAny("\\/", '/');
    EXPECT_STREQ(windows.c_str(), "dir\\");
    TString empty;
    // An empty string has no last character, so the separator is added.
    empty.appendUnlessEndsWith('/');
    EXPECT_STREQ(empty.c_str(), "/");
}

TEST(TString, CuttingAndTruncating)
{
    struct Case {
        const char* name;
        const char* input;
        // A member pointer lets one table drive cutAtFirst, cutAtLast and cutAfterLast.
        bool (TString::*cut)(char);
        char c;
        bool found;
        const char* expected;
    };
    const Case cases[] = {
        {"first", "a/b/c", &TString::cutAtFirst, '/', true, "a"},
        {"last", "a/b/c", &TString::cutAtLast, '/', true, "a/b"},
        {"after last", "a/b/c", &TString::cutAfterLast, '/', true, "a/b/"},
        {"first absent", "abc", &TString::cutAtFirst, '/', false, "abc"},
        {"after last absent", "abc", &TString::cutAfterLast, '/', false, "abc"},
    };
    for (const Case& c : cases) {
        TString text(c.input);
        // The result reports whether the character was found; when it is absent, the text stays as
        // it was.
        EXPECT_EQ((text.*c.cut)(c.c), c.found) << c.name;
        EXPECT_STREQ(text.c_str(), c.expected) << c.name;
    }

    TString text("hello");
    text.dropLast(2);
    EXPECT_STREQ(text.c_str(), "hel");
    // Dropping more than the length empties the string instead of running past its start.
    text.dropLast(10);
    EXPECT_STREQ(text.c_str(), "");
    text = "hello";
    // Truncating past the end keeps every character.
    text.truncateAt(1000);
    EXPECT_STREQ(text.c_str(), "hello");
    text.truncateAt(2);
    EXPECT_STREQ(text.c_str(), "he");
}

TEST(TString, ReplaceBytesAndControlCharacters)
{
    // The literal is split after \x1f so the hex escape cannot take in the following d.
    TString text("a\tb\nc\x1f" "d");
    text.replaceControlCharacters(' ');
    // Each control character, tab, newline and 0x1f alike, becomes exactly one space.
    EXPECT_STREQ(text.c_str(), "a b c d");
    text.replace(' ', '_');
    EXPECT_STREQ(text.c_str(), "a_b_c_d");
}

TEST(TString, Comparisons)
{
    const TString text("Name");
    EXPECT_TRUE(text.equals("Name"));
    EXPECT_FALSE(text.equals("name"));
    // A null pointer compares unequal, not as an empty text.
    EXPECT_FALSE(text.equals(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(text.equalsNoCase("NAME", 4));
    // equalsNoCase needs the given length to match: five and three characters both fail against
    // the four of Name.
    EXPECT_FALSE(text.equalsNoCase("NAMES", 5));
    EXPECT_FALSE(text.equalsNoCase("NAM", 3));
    EXPECT_TRUE(TString().equals(""));
}

TEST(TString, ToBoolAcceptsOnlyTheListedFirstLettersAndTheWordTrue)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // True is the whole word true in any case, or text starting with y, j or 1 in either case;
    // truest, on, 2 and the empty text are false.
    const Case cases[] = {{"TRUE", true}, {"true", true}, {"yes", true}, {"Ja", true}, {"1", true},
                          {"j", true},    {"Y", true},    {"no", false}, {"0", false}, {"", false},
                          {"false", false}, {"2", false}, {"truest", false}, {"on", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TString(c.text).toBool(), c.expected) << '"' << c.text << '"';
}

TEST(TString, ToIntReadsLikeAtol)
{
    // Leading spaces are skipped and reading stops at the first non-digit; text with no leading
    // number gives 0.
    EXPECT_EQ(TString("  -42abc").toInt(), -42);
    EXPECT_EQ(TString("").toInt(), 0);
    EXPECT_EQ(TString("x1").toInt(), 0);
}

TEST(TString, MovedFromStringIsEmptyAndUsable)
{
    TString source("moved text");
    TString target(std::move(source));
    EXPECT_STREQ(target.c_str(), "moved text");
    // A moved-from string is back in the buffer-less state and can be written again.
    EXPECT_EQ(source.capacity(), 0u); // NOLINT: checking the moved-from state on purpose
    source.append("again");
    EXPECT_STREQ(source.c_str(), "again");
}

// Fixture that gives each test a file path of its own and removes the file after the test.
class TStringFile : public ::testing::Test {
protected:
    // ctest runs each case as its own process in parallel: one file per case.
    std::string path = ::testing::TempDir() + "tstring_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(::getpid()) + ".txt";
    void write(const std::string& bytes)
    {
        // Binary mode writes zero and 0xFF bytes unchanged.
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(TStringFile, LoadsPlainAndUtf16Texts)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Text starting with FF FE is read as little-endian UTF-16 and with FE FF as big-endian. A
    // lone trailing byte is dropped, and a byte order mark with nothing after it loads as empty
    // but still succeeds.
    const Case cases[] = {
        {"plain", "plain text", "plain text"},
        {"utf-16 little-endian", std::string("\xFF\xFE" "A\0B\0", 6), "AB"},
        {"utf-16 big-endian", std::string("\xFE\xFF\0A\0B", 6), "AB"},
        {"utf-16 odd trailing byte", std::string("\xFF\xFE" "A\0B", 5), "A"},
        {"mark only", "\xFF\xFE", ""},
        {"one byte", "x", "x"},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        // Starting from other content shows that loading replaces it.
        TString text("previous");
        EXPECT_TRUE(text.loadFile(path.c_str())) << c.name;
        EXPECT_EQ(std::string(text.c_str(), text.length()), c.expected) << c.name;
    }
}

TEST_F(TStringFile, EmptyOrMissingFileLoadsAsFalseAndEmpty)
{
    write("");
    TString text("previous");
    // An empty file loads as failure and still clears the string.
    EXPECT_FALSE(text.loadFile(path.c_str()));
    EXPECT_TRUE(text.empty());
    text = "previous";
    EXPECT_FALSE(text.loadFile((path + ".missing").c_str()));
    EXPECT_TRUE(text.empty());
}

TEST_F(TStringFile, SaveThenLoadRoundTripsBytes)
{
    TString text;
    // The 17 bytes include CR, LF and an embedded zero, so the round trip must be byte-exact.
    text.assign("line\r\nwith \0 zero", 17);
    ASSERT_TRUE(text.saveFile(path.c_str()));
    TString loaded;
    ASSERT_TRUE(loaded.loadFile(path.c_str()));
    EXPECT_TRUE(loaded.equals(text));
    // Saving fails when the folder does not exist.
    EXPECT_FALSE(text.saveFile("/nonexistent-folder/x.txt"));
}
