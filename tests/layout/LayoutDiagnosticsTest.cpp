// What the layout loader reports to an author: each kind of mistake at the line and column
// the author wrote it, macros and all; and nothing for a clean file or without a sink.
#include "LayoutEngineSupport.h"

#include "data/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Installs itself as the loader's diagnostic sink on construction and removes itself on
// destruction. Copying is deleted, so each object installs and removes exactly once.
class RecordingSink final : public JX::DiagnosticSink {
public:
    RecordingSink() { JX::setDiagnosticSink(this); }
    ~RecordingSink() override { JX::setDiagnosticSink(nullptr); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // Keeps each report as "line:column: message", so a case can compare positions and text in one
    // string.
    void report(const JX::SourcePosition& where, const char* message) override
    {
        lines.push_back(std::to_string(where.line) + ":" + std::to_string(where.column) + ": " + message);
    }

    std::vector<std::string> lines;
};

TEST(LayoutDiagnosticsTest, EachMistakeIsReportedWhereItWasWritten)
{
    layout_test::EngineHooks hooks;
    layout_test::FixturePictures pictures;
    // The picture check reads these pictures: the clean case's "white" must be among them for that
    // case to report nothing.
    ASSERT_TRUE(pictures.loaded());
    const struct Case {
        const char* name;
        const char* layout;
        const char* expected; // the first report; "" for a clean file
    } cases[] = {
        {"clean", "<layout>\n<item id='a'><picture value='white'/><size value='1,2'/></item>\n</layout>", ""},
        {"unknown element", "<layout>\n  <item id='a'><sise value='1'/></item>\n</layout>",
            "2:16: unknown element <sise>"},
        {"unknown attribute", "<layout>\n<item id='a' valeu='1'/>\n</layout>",
            "2:1: unknown attribute \"valeu\" on <item>"},
        {"bad number", "<layout>\n<item id='a'>\n<size value='10,2o'/></item>\n</layout>",
            "3:1: bad number \"10,2o\" in <size>"},
        {"a variable is a number", "<layout>\n<item id='a'><size value='$w,2'/></item>\n</layout>", ""},
        {"missing picture", "<layout>\n<item id='a'><picture value='whyte'/></item>\n</layout>",
            "2:14: no picture named \"whyte\" in res.xml"},
        {"a picture chosen by a variable is not checked",
            "<layout>\n<item id='a'><picture value='$pic'/></item>\n</layout>", ""},
        {"undefined macro", "<layout>\n<item id='a'/>\nBUTTON(a)\n</layout>",
            "2:1: text outside an element after this tag (a macro that is not defined?)"},
        {"a mistake inside a macro is reported at its use",
            "#define SHAPE\n<shape/>\n#enddef\n<layout>\n<item id='a'>\n  SHAPE\n</item>\n</layout>",
            "6:3: unknown element <shape>"},
        {"lines after a macro keep their numbers",
            "#define TWO\n<item id='b'/>\n<item id='c'/>\n#enddef\n<layout>\nTWO\n<bad/>\n</layout>",
            "7:1: unknown element <bad>"},
        {"unbalanced section", "<layout>\n</os>\n</layout>", "2:1: a section ends that was not opened"},
        {"mismatched closing tag", "<layout>\n<item id='a'>\n</group>\n</layout>",
            "3:1: </group> does not close the element opened last"},
        {"unclosed root", "<layout>\n<item id='a'/>\n", "3:1: the file ends before its root element is closed"},
    };
    for (const Case& c : cases) {
        // A fresh sink for each case, so one case's reports never reach the next.
        RecordingSink sink;
        // Every case still yields a layout: mistakes are reported, and loading continues.
        EXPECT_NE(layout_test::LoadText(c.layout), nullptr) << c.name;
        // An empty expectation means no report at all. On failure, the first stray report is
        // printed.
        if (*c.expected == '\0') {
            EXPECT_TRUE(sink.lines.empty()) << c.name << ": " << (sink.lines.empty() ? "" : sink.lines[0]);
        } else {
            ASSERT_FALSE(sink.lines.empty()) << c.name;
            EXPECT_EQ(sink.lines[0], c.expected) << c.name;
        }
    }
}

TEST(LayoutDiagnosticsTest, WithoutASinkTheLoaderStaysSilentAndLoadsTheSame)
{
    layout_test::EngineHooks hooks;
    layout_test::FixturePictures pictures;
    // Two mistakes: the unknown <sise> and the bad number "4,x".
    const char* text = "<layout>\n<item id='a'><sise value='1'/><size value='4,x'/></item>\n</layout>";
    auto quiet = layout_test::LoadText(text);
    RecordingSink sink;
    auto checked = layout_test::LoadText(text);
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(checked, nullptr);
    // One report for each of the two mistakes.
    EXPECT_EQ(sink.lines.size(), 2u);
    // Both loads give the item the same first size, 4, so whether a sink is present does not
    // change what is loaded.
    EXPECT_FLOAT_EQ(layout_test::Item(*quiet, "a")->current.size[0].value, 4.0f);
    EXPECT_FLOAT_EQ(layout_test::Item(*checked, "a")->current.size[0].value, 4.0f);
}

} // namespace
