// Reading UTF-8 sequences for text drawing.
#include "render/Utf8Sequence.h"

#include <gtest/gtest.h>

namespace {

// The reader takes the length from the lead byte alone and six bits from each following byte
// without checking the continuation marker; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 with length
// 2, and lastByte is the last byte it consumed.
TEST(Utf8Sequence, ReadsByTheLeadByteWithoutValidating)
{
    const struct {
        const char* name;
        const char* text;
        uint32_t codePoint;
        int length;
        uint8_t lastByte;
    } cases[] = {
        {"two bytes", "\xC3\xA9x", 0xE9, 2, 0xA9},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3, 0xAC},
        {"four bytes", "\xF0\x9F\x82\xA1", 0x1F0A1, 4, 0xA1},
        {"a stray continuation byte counts as a two-byte lead", "\x85\x81", (0x85 & 0x1F) << 6 | 1, 2, 0x81},
        {"a broken continuation is taken as it is", "\xC3\x29", 0xC0 | 0x29, 2, 0x29},
        {"the end of the text cuts a sequence short", "\xE2\x82", 0x2 << 6 | 0x2, 2, 0x82},
        {"a lead byte alone at the end", "\xC3", 0x3, 1, 0xC3},
    };
    // A terminating zero cuts a sequence short: E2 82 reads two bytes, so the code point is (0xE2
    // & 0x0F) << 6 | (0x82 & 0x3F) = 0x82 and the length is 2, not 3.
    for (const auto& c : cases) {
        const JX::Utf8Sequence sequence
            = JX::readUtf8Sequence(reinterpret_cast<const unsigned char*>(c.text));
        EXPECT_EQ(sequence.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(sequence.length, c.length) << c.name;
        EXPECT_EQ(sequence.lastByte, c.lastByte) << c.name;
    }
}

} // namespace
