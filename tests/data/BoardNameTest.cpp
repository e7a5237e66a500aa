/*
 * Checks isValidBoardName against a table: names of ASCII letters, digits and the marks _, - and .
 * pass up to maxBoardNameLength, while empty text, spaces, slashes, non-ASCII bytes, an embedded
 * zero and one character too many fail.
 */
#include "data/BoardName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoardName, AcceptsLettersDigitsAndThreeMarksUpToTheLimit)
{
    const struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"casino", true},
        {"Casino_2-b.v1", true},
        {std::string(JX::maxBoardNameLength, 'a'), true},
        {std::string(JX::maxBoardNameLength + 1, 'a'), false},
        {"", false},
        {"two words", false},
        {"a/b", false},
        {"caf\xc3\xa9", false},
        {std::string("a\0b", 3), false},
    };
    // The length-3 string keeps its zero byte, so the check must look past a C-string end.
    for (const Case& c : cases)
        EXPECT_EQ(JX::isValidBoardName(c.name), c.valid) << c.name;
}

} // namespace
