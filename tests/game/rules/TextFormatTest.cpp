// The language file's one-argument format: only the first "%s" takes the argument, "%%" is a
// percent sign, and anything else a translator writes is shown as written, never read as a
// conversion.
#include "game/rules/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormat, FillsTheFirstPercentSOnlyAndShowsEverythingElseAsWritten)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"You reached level %s!", "You reached level 12!"},
        {"%s and %s", "12 and %s"},
        {"100%% sure: %s", "100% sure: 12"},
        {"%d %n %x %", "%d %n %x %"},
        {"no argument", "no argument"},
        {"", ""},
    };
    JX::TString out("left over");
    for (const Case& c : cases) {
        Tolvik::format_with_argument(out, c.format, "12");
        EXPECT_STREQ(out.c_str(), c.expected) << c.format;
    }
}

} // namespace
