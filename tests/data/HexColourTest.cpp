/*
 * Checks parseHexColour against a table of texts: a leading '#' is required, hex digit pairs fill
 * red, green, blue and alpha in turn, reading stops after the fourth byte or at the first non-hex
 * character, and any byte not read becomes 0xff.
 */
#include "data/HexColour.h"

#include <gtest/gtest.h>

#include <array>

namespace JX {
namespace {

TEST(HexColourTest, ReadsUpToFourBytesAndFillsTheRestWithFF)
{
    const struct Case {
        const char* text;
        bool parsed;
        std::array<uint8_t, 4> rgba;
    } cases[] = {
        {"#11223344", true, {0x11, 0x22, 0x33, 0x44}},
        {"#aAbBcC", true, {0xaa, 0xbb, 0xcc, 0xff}},
        {"#", true, {0xff, 0xff, 0xff, 0xff}},
        {"#1", true, {0x01, 0xff, 0xff, 0xff}},
        {"#123", true, {0x12, 0x03, 0xff, 0xff}},
        {"#12zz34", true, {0x12, 0xff, 0xff, 0xff}},
        {"#1122334455", true, {0x11, 0x22, 0x33, 0x44}},
        {"112233", false, {7, 7, 7, 7}},
        {"", false, {7, 7, 7, 7}},
        {nullptr, false, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        // Filled with 7s so the rejected cases can show that the output was left untouched.
        std::array<uint8_t, 4> out = {7, 7, 7, 7};
        EXPECT_EQ(parseHexColour(c.text, out.data()), c.parsed) << (c.text ? c.text : "null");
        EXPECT_EQ(out, c.rgba) << (c.text ? c.text : "null");
    }
}

} // namespace
} // namespace JX
