/*
 * Tests expandMacros, which removes each #define ... #enddef block from a text and puts its body
 * in place of each later use of the name. The body's $N references are filled from parenthesised
 * arguments and $#defnr from a count of uses, and each #include line is replaced by the text a
 * reader returns. Most cases go through expanded() with an in-memory include table. Other tests
 * check that self-growing definitions and self-including files stop within MacroLimits, and that a
 * large layout still expands fully. The last test covers the one-argument form, which reads
 * includes from the folder PathBuilder holds for resources.
 */
#include "support/TempFolder.h"

#include "data/MacroPreprocessor.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct IncludeFile {
    const char* name;
    const char* text;
};

const IncludeFile includeFiles[] = {
    {"plain.inc", "<p/>"},
    {"outer.inc", "[#include plain.inc\n]"},
    {"macros.inc", "#define HEIGHT\n64\n#enddef\n"},
    {"self.inc", "x#include self.inc\n"},
};

// Include reader handed to expandMacros: it copies the named entry's text into out and returns
// true, or returns false for an unknown name, so that include adds nothing.
bool readTestInclude(const char* name, JX::TString& out)
{
    for (const IncludeFile& file : includeFiles) {
        if (std::strcmp(file.name, name) == 0) {
            out = file.text;
            return true;
        }
    }
    return false;
}

// Copies the string into a TString, expands it in place with the table reader and hands back a
// std::string, so the cases can compare results with EXPECT_EQ.
std::string expanded(const std::string& text)
{
    JX::TString t;
    t.assign(text.data(), text.size());
    JX::expandMacros(t, readTestInclude);
    return std::string(t.data(), t.length());
}

struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

// Two-argument definition shared by several cases; the newline after #enddef stays where the block
// was removed, which is why each expected result starts with one.
const std::string button = "#define btn\n<b n='$0' y='$1'/>\n#enddef\n";

// Worked example for the two-digit cases: with twelve arguments, $10 and $11 read as indexes 10
// and 11 (k and l). With only ten arguments, $10 reads as $1 followed by a literal 0, giving b0.
const Case cases[] = {
    {"DefinitionIsRemovedAndUsed", "#define W\n100\n#enddef\n<a x='W'/>", "\n<a x='100'/>"},
    {"CrLfBeforeEnddefIsNotPartOfBody", "#define W\r\n100\r\n#enddef\r\nW", "\r\n100"},
    {"BodyKeepsInnerLineBreaks", "#define W\na\nb\n#enddef\nW", "\na\nb"},
    {"NoDefinitionsLeavesTextAlone", "<a x='W'/>\n", "<a x='W'/>\n"},
    {"ArgumentsFillReferences", button + "btn(ok,20)", "\n<b n='ok' y='20'/>"},
    {"MissingArgumentIsDropped", button + "btn(ok)", "\n<b n='ok' y=''/>"},
    {"QuotedArgumentKeepsQuotesAndComma", button + "btn(\"a,b\",1)", "\n<b n='\"a,b\"' y='1'/>"},
    {"EscapedQuoteDoesNotCloseQuotedPart", button + "btn(\"a\\\",b\",1)", "\n<b n='\"a\\\",b\"' y='1'/>"},
    {"ArgumentsKeepSpaces", button + "btn( a , b )", "\n<b n=' a ' y=' b '/>"},
    {"UseWithoutParenthesesInsertsBodyAsIs", button + "btn", "\n<b n='$0' y='$1'/>"},
    {"UnclosedParenthesisIsAPlainUse", button + "btn(ok", "\n<b n='$0' y='$1'/>(ok"},
    {"UsesAreNumbered", "#define m\nid$#defnr\n#enddef\nm() m()", "\nid1 id2"},
    {"PlainUseKeepsUseNumberText", "#define m\nid$#defnr\n#enddef\nm", "\nid$#defnr"},
    {"DollarWithoutDigitStays", "#define m\ncost $x$\n#enddef\nm(1)", "\ncost $x$"},
    {"TwoDigitReferencesWithMoreThanTenArguments",
        "#define m\n$0-$10-$11-$1\n#enddef\nm(a,b,c,d,e,f,g,h,i,j,k,l)", "\na-k-l-b"},
    {"OneDigitReferencesWithTenArguments", "#define m\n$10\n#enddef\nm(a,b,c,d,e,f,g,h,i,j)", "\nb0"},
    {"NameMatchesInsideLongerWord", "#define a\nX\n#enddef\nabc", "\nXbc"},
    {"BodiesExpandInLaterPasses", "#define outer\n[inner]\n#enddef\n#define inner\nI\n#enddef\nouter",
        "\n\n[I]"},
    {"ArgumentsMayHoldOtherMacros", button + "#define H\n9\n#enddef\nbtn(H,H)", "\n\n<b n='9' y='9'/>"},
    {"DefineWithoutEnddefHasEmptyBody", "#define X\nrest X.", "\nrest ."},
    {"EmptyNameNeverMatches", "#define \nbody\n#enddef\nabc", "\nabc"},
    {"IncludeInsertsFile", "<r>#include plain.inc\n</r>", "<r><p/>\n</r>"},
    {"IncludeAtEndOfText", "#include plain.inc", "<p/>"},
    {"IncludedFilesMayInclude", "#include outer.inc\n", "[<p/>\n]\n"},
    {"MissingIncludeContributesNothing", "a#include none.inc b", "a b"},
    {"IncludedDefinitionsAreUsed", "#include macros.inc\n<a h='HEIGHT'/>", "\n\n<a h='64'/>"},
    {"DirectiveWithoutName", "a#include", "a"},
};

TEST(MacroPreprocessor, ExpandsEachText)
{
    for (const Case& c : cases)
        EXPECT_EQ(expanded(c.text), c.expected) << c.name;
}

TEST(MacroPreprocessor, SelfIncludingFileStops)
{
    // self.inc writes an x and then includes itself again. Expansion stops after maxIncludes
    // levels, each leaving one x before the nested include and one newline after it, so the result
    // is maxIncludes x characters followed by as many newlines.
    const std::string result = expanded("#include self.inc");
    EXPECT_EQ(result,
        std::string(JX::MacroLimits::maxIncludes, 'x') + std::string(JX::MacroLimits::maxIncludes, '\n'));
}

TEST(MacroPreprocessor, SelfExpandingDefinitionsStop)
{
    struct Bounded {
        const char* name;
        std::string text;
        const char* mustContain;
    };
    // Each text would grow or recurse forever if unchecked. The result must fit within maxLength
    // and within workPerByte times the input size, and mustContain shows that some expansion still
    // took place.
    const Bounded cases[] = {
        {"GrowsWithoutEnd", "#define L\n(L L)\n#enddef\nL", "((((("},
        {"GrowsThroughArguments", "#define L\nL($0$0)\n#enddef\nL(ab)", "abab"},
        {"TwoDefinitionsUseEachOther", "#define A\n<B>\n#enddef\n#define B\n<A>\n#enddef\nA", "<<<<"},
        {"NeverGrows", "#define A\nA\n#enddef\nA", "A"},
    };
    for (const Bounded& c : cases) {
        const std::string result = expanded(c.text);
        EXPECT_LE(result.size(), JX::MacroLimits::maxLength) << c.name;
        // The work allowed follows the bytes read: a short text cannot grow to megabytes.
        EXPECT_LE(result.size(), c.text.size() * JX::MacroLimits::workPerByte) << c.name;
        EXPECT_NE(result.find(c.mustContain), std::string::npos) << c.name;
    }
}

TEST(MacroPreprocessor, ALargeLayoutWithManyMacrosExpandsCompletely)
{
    // Sixteen definitions in chains of three (each uses the one before it in its chain), every
    // one used ten times: more than ten times the work per byte of the largest real layout.
    constexpr int definitions = 16;
    constexpr int chain = 3;
    constexpr int usesEach = 10;
    std::string text;
    // Each of the sixteen removed definitions leaves the newline that followed its #enddef.
    std::string expected(definitions, '\n');
    for (int i = 0; i < definitions; ++i) {
        // A definition whose index is not a multiple of three calls the one before it with the
        // same argument, so M101 uses M100, M102 uses M101, and M103 starts a new chain.
        const std::string uses = i % chain == 0 ? "" : "M" + std::to_string(99 + i) + "($0)";
        text += "#define M" + std::to_string(100 + i) + "\n<i n='$0'/>" + uses + "\n#enddef\n";
    }
    for (int use = 0; use < usesEach; ++use)
        for (int i = 0; i < definitions; ++i) {
            text += "M" + std::to_string(100 + i) + "(" + std::to_string(use) + ")";
            // A use of Mi gives its own element and then those of the definitions below it in its
            // chain. For i = 5, j runs 5, 4, 3 (i - i % 3 = 3), giving three elements.
            for (int j = i; j >= i - i % chain; --j)
                expected += "<i n='" + std::to_string(use) + "'/>";
        }
    EXPECT_EQ(expanded(text), expected);
}

// The one-argument expandMacros takes includes from PathBuilder's resource slot, so the test
// points that slot at a temporary folder for the duration of the expansion.
TEST(MacroPreprocessor, ReadsIncludesFromResourceSlot)
{
    TempFolder folder;
    writeFile(folder / "plain.inc", "<plain/>");
    JX::TString sealed = "<sealed/>";
    ASSERT_TRUE(JX::seal(sealed, true));
    writeFile(folder / "sealed.inc", std::string(sealed.data(), sealed.length()));
    JX::TString damaged = "<damaged/>";
    ASSERT_TRUE(JX::seal(damaged, false));
    // One bit of the first byte of a sealed text is flipped; the expected result shows that this
    // include contributes nothing.
    damaged.buffer()[0] ^= 0x01;
    writeFile(folder / "damaged.inc", std::string(damaged.data(), damaged.length()));

    JX::PathBuilder& paths = JX::PathBuilder::instance();
    const JX::TString previous = paths.directory(JX::PathBuilder::Slot_Resources);
    paths.setDirectory(JX::PathBuilder::Slot_Resources, folder.path().c_str());
    JX::TString text
        = "#include plain.inc\n#include sealed.inc\n#include damaged.inc\n#include missing.inc\n";
    // missing.inc is not in the folder, so like damaged.inc it leaves only the newline that ended
    // its line.
    JX::expandMacros(text);
    // Restored before the check, so later tests see the previous resource folder even if the
    // expectation fails.
    paths.setDirectory(JX::PathBuilder::Slot_Resources, previous.c_str());

    EXPECT_STREQ(text.c_str(), "<plain/>\n<sealed/>\n\n\n");
}

} // namespace
