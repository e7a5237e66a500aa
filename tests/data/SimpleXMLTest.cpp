/*
 * Feeds documents to JX::SimpleXML through XmlEventLog, which writes each start, end and text
 * callback as one log line, and compares whole sequences. The case table pins down how the parser
 * decodes entities, normalizes whitespace, skips markup that is not content, and where it stops
 * reading. The tests after it cover refusing null input, starting fresh between documents, line
 * and column counting, and unsealing before parsing. "document-end" shows up once depth returns to
 * zero and is missing when input runs out first, as in the cut-short and empty cases.
 */
#include "XmlEventLog.h"

#include "core/NameHash.h"
#include "data/SealedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// keepWhitespace is passed to setKeepWhitespace and defaults to false, so most cases need not give
// it.
struct Case {
    const char* name;
    std::string document;
    Events expected;
    bool keepWhitespace = false;
};

// Entities are decoded in attribute values but kept as written in text events, and an unknown
// entity is dropped. Without keepWhitespace, CR LF, LF and tab in a value each become one space,
// so '1\r\n2\t3' gives "1 2 3". A line break does not end a tag name, so "a\nb='1'" becomes the
// whole name and no attribute is read. A close tag lowers the depth whatever its name, so "</x>"
// ends reading.
const Case cases[] = {
    {"EntityInAttributeIsDecoded", "<a x='1 &amp; 2'/>", {"start a x=\"1 & 2\"", "end a", "document-end"}},
    {"EntityInTextStaysAsWritten", "<a>x &amp; y</a>",
        {"start a", "text \"x &amp; y\"", "end a", "document-end"}},
    {"NumericEntityGivesThatByte", "<a x='&#65;'/>", {"start a x=\"A\"", "end a", "document-end"}},
    {"UnknownEntityIsDropped", "<a x='[&foo;]'/>", {"start a x=\"[]\"", "end a", "document-end"}},
    {"AllNamedEntities", "<a x='&lt;&gt;&amp;&quot;&apos;'/>",
        {"start a x=\"<>&\"'\"", "end a", "document-end"}},
    {"LineBreakInValueBecomesSpace", "<a x='1\n2'/>", {"start a x=\"1 2\"", "end a", "document-end"}},
    {"CrLfInValueBecomesOneSpace", "<a x='1\r\n2\t3'/>", {"start a x=\"1 2 3\"", "end a", "document-end"}},
    {"KeepWhitespaceKeepsLineBreakAndTab", "<a x='1\r\n2\t3'/>",
        {"start a x=\"1\n2\t3\"", "end a", "document-end"}, true},
    {"LoneCrIsLineFeed", "<r>a\r\nb\rc</r>", {"start r", "text \"a\nb\nc\"", "end r", "document-end"}},
    {"CommentIsSkippedWhole", "<r><!-- a > b --></r>", {"start r", "end r", "document-end"}},
    {"CDataRaisesItsText", "<r><![CDATA[<b>]]></r>", {"start r", "text \"<b>\"", "end r", "document-end"}},
    {"EmptyCDataRaisesEmptyText", "<r><![CDATA[]]></r>", {"start r", "text \"\"", "end r", "document-end"}},
    {"DeclarationBeforeRootIsSkipped", "<?xml version=\"1.0\"?>\n<r/>", {"start r", "end r", "document-end"}},
    {"DoctypeIsSkipped", "<!DOCTYPE r>\n<r/>", {"start r", "end r", "document-end"}},
    {"TextBeforeRootIsIgnored", "junk<r/>", {"start r", "end r", "document-end"}},
    {"EventsInDocumentOrder", "<r><a/><b k=\"v\">t</b></r>",
        {"start r", "start a", "end a", "start b k=\"v\"", "text \"t\"", "end b", "end r", "document-end"}},
    {"WhitespaceBetweenElementsIsText", "<r>\n <a/>\n</r>",
        {"start r", "text \"\n \"", "start a", "end a", "text \"\n\"", "end r", "document-end"}},
    {"AttributesKeepOrderAndDuplicates", "<a z='1' a=\"2\" z='3'/>",
        {"start a z=\"1\" a=\"2\" z=\"3\"", "end a", "document-end"}},
    {"OtherQuoteInsideValue", "<a x=\"it's\" y='say \"hi\"'/>",
        {"start a x=\"it's\" y=\"say \"hi\"\"", "end a", "document-end"}},
    {"SpacesAroundEquals", "<a x = '1'\t/>", {"start a x=\"1\"", "end a", "document-end"}},
    {"EmptyTagWithSpaceBeforeSlash", "<r><a k='v' /></r>",
        {"start r", "start a k=\"v\"", "end a", "end r", "document-end"}},
    {"LineBreakInTagIsPartOfName", "<a\nb='1'/>", {"start a\nb='1'", "end a\nb='1'", "document-end"}},
    {"ReadingStopsAfterRoot", "<r/>trailing<b/>", {"start r", "end r", "document-end"}},
    {"ReadingStopsWhenRootCloses", "<r></r><b/>", {"start r", "end r", "document-end"}},
    {"UnbalancedCloseLowersDepth", "<r></x>tail<b/>", {"start r", "end x", "document-end"}},
    {"DocumentCutShortRaisesNothingMore", "<r><a x='1", {"start r"}},
    {"UnclosedEntitySwallowsTheRest", "<r><a x='&amp'/></r>", {"start r"}},
    {"EmptyText", "", {}},
};

TEST(SimpleXML, RaisesTheEventsOfEachDocument)
{
    // of builds a fresh XmlEventLog for each case, so no state carries between documents.
    for (const Case& c : cases)
        EXPECT_EQ(XmlEventLog::of(c.document, c.keepWhitespace), c.expected) << c.name;
}

// Null is refused with false, while any text, even one that is not XML, is accepted.
TEST(SimpleXML, NullTextIsRefused)
{
    XmlEventLog log;
    EXPECT_FALSE(log.parse(nullptr));
    EXPECT_TRUE(log.parse("<r/>"));
    EXPECT_TRUE(log.parse("not xml at all"));
}

// The cut-short document leaves the parser inside a tag; the next parse must start from the top
// and raise only the events of "<s/>".
TEST(SimpleXML, SecondDocumentStartsFresh)
{
    XmlEventLog log;
    log.parse("<r><a x='1");
    log.events.clear();
    log.parse("<s/>");
    EXPECT_EQ(log.events, (Events {"start s", "end s", "document-end"}));
}

// An open conditional section for "!desktop" makes the log inactive; reset drops it, so the next
// document is logged in full.
TEST(SimpleXML, ResetForgetsOpenSections)
{
    XmlEventLog log;
    log.pushCondition(JX::nameHash("os"), "!desktop");
    ASSERT_FALSE(log.isActive());
    log.reset();
    EXPECT_TRUE(log.isActive());
    log.parse("<r/>");
    EXPECT_EQ(log.events, (Events {"start r", "end r", "document-end"}));
}

// CR LF counts as one line break, so the text spans four lines; the last line "</r>" has four
// characters and the column ends at 5.
TEST(SimpleXML, CountsLinesAndColumns)
{
    XmlEventLog log;
    log.parse("<r>\r\n<a/>\n  <b/>\n</r>");
    EXPECT_EQ(log.line(), 4u);
    EXPECT_EQ(log.column(), 5u);
}

// unsealAndParse takes both plain and compressed containers and must raise the same events as
// parsing the document directly.
TEST(SimpleXML, UnsealsBeforeParsing)
{
    const std::string document = "<r><a x='1'/></r>";
    for (const bool compress : {false, true}) {
        JX::TString text = document.c_str();
        ASSERT_TRUE(JX::seal(text, compress));
        XmlEventLog log;
        EXPECT_TRUE(log.unsealAndParse(text));
        EXPECT_EQ(log.events, XmlEventLog::of(document)) << "compressed " << compress;
    }
}

TEST(SimpleXML, DamagedSealedTextIsNotParsed)
{
    JX::TString text = "<r><a x='1'/></r>";
    ASSERT_TRUE(JX::seal(text, false));
    // Flipping the low bit of the first body byte breaks the checksum, so unsealAndParse fails
    // before the parser raises anything.
    text.buffer()[0] ^= 0x01;
    XmlEventLog log;
    EXPECT_FALSE(log.unsealAndParse(text));
    EXPECT_TRUE(log.events.empty());
}

} // namespace
