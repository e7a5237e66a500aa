// The map from a macro-expanded text back to the files and lines its parts came from.
#include "data/MacroPreprocessor.h"
#include "data/SourceMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Include reader handed to expandMacros: it serves two lines for "inner.xml" and fails for any
// other name.
bool readInclude(const char* name, JX::TString& out)
{
    if (std::strcmp(name, "inner.xml") != 0)
        return false;
    out = "first\nsecond\n";
    return true;
}

// Formats a position as file:line:column so cases compare one string.
std::string where(const JX::SourcePosition& position)
{
    return std::string(position.file) + ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

TEST(SourceMapTest, IncludesMacrosAndRemovedDefinitionsMapBackToTheirSource)
{
    JX::TString text("one\n#include inner.xml\n#define M\nbody\n#enddef\nx M y\nlast");
    JX::SourceMap map("outer.xml");
    JX::expandMacros(text, readInclude, &map);
    const std::string expanded(text.c_str());
    ASSERT_EQ(expanded, "one\nfirst\nsecond\n\n\nx body y\nlast");
    const struct Case {
        const char* find;
        const char* expected;
    } cases[] = {
        {"one", "outer.xml:1:1"},
        {"second", "inner.xml:2:1"},
        {"x ", "outer.xml:6:1"},
        {"body", "outer.xml:6:3"}, // the macro's use
        {" y", "outer.xml:6:4"},
        {"last", "outer.xml:7:1"},
    };
    for (const Case& c : cases) {
        const size_t offset = expanded.find(c.find);
        ASSERT_NE(offset, std::string::npos) << c.find;
        EXPECT_EQ(where(map.locate(std::string_view(expanded), offset)), c.expected) << c.find;
    }
}

} // namespace
