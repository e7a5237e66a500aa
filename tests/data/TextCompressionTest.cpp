/*
 * Tests compressBody and decompressBody on bodies that begin with a 7-byte header, built here by
 * header(): three filler bytes, then the uncompressed length stored little-endian. Known inputs
 * pin down the exact output, and a large repetitive text checks ratio and round trip. Damaged
 * streams check that decoding still returns true but never writes past the recorded length or
 * reads before the start of the output. A recorded length above maxUncompressedSize makes
 * decompressBody fail and leave the output untouched.
 */
#include "data/TextCompression.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JX::TString;

const uint8_t* bytesOf(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Filler and little-endian length of a compressed body.
std::string header(uint32_t length)
{
    std::string h(3, '\0');
    // Each shift takes the next byte, lowest first, so header(67) gives 00 00 00 43 00 00 00.
    for (int i = 0; i < 4; ++i)
        h += static_cast<char>(length >> (8 * i));
    return h;
}

// Bodies of 65 bytes or fewer are stored after the header as they are. At 67 equal bytes, the
// first becomes a literal and the other 66 one back-reference.
TEST(TextCompression, CompressesKnownBodies)
{
    struct Case {
        const char* name;
        std::string text;
        std::string body;
    } cases[] = {
        {"empty text is stored", "", header(0)},
        {"text of 16 bytes is stored as is", "abcabcabcabcabca", header(16) + "abcabcabcabcabca"},
        {"repetitive text under 66 bytes has no back-reference", std::string(65, 'a'),
            header(65) + std::string(65, 'a')},
        // 'a' as a literal, then one reference of 66 bytes at distance 1: control byte 0b10.
        {"67 equal bytes become a literal and one reference", std::string(67, 'a'),
            header(67) + bytes({0x02, 'a', 0xFC, 0x01})},
        // The last three bytes are too close to the end to be looked up: literals.
        {"70 equal bytes end in literals", std::string(70, 'a'),
            header(70) + bytes({0x02, 'a', 0xFC, 0x01, 'a', 'a', 'a'})},
    };
    for (const Case& c : cases) {
        TString body;
        ASSERT_TRUE(JX::compressBody(bytesOf(c.text), c.text.size(), body)) << c.name;
        EXPECT_EQ(str(body), c.body) << c.name;
    }
}

TEST(TextCompression, CompressedStreamIsShorterAndRoundTrips)
{
    std::string text;
    // Lines repeat every 97 values, giving the compressor long repeated runs; the loop stops once
    // the text reaches 100000 bytes.
    for (int i = 0; text.size() < 100000; ++i)
        text += "<key value=\"" + std::to_string(i % 97) + "\"/>\n";
    TString body;
    ASSERT_TRUE(JX::compressBody(bytesOf(text), text.size(), body));
    EXPECT_LT(body.length(), text.size() / 2);
    TString back;
    ASSERT_TRUE(JX::decompressBody(reinterpret_cast<const uint8_t*>(body.data()), body.length(), back));
    EXPECT_EQ(str(back), text);
}

TEST(TextCompression, DecompressesDamagedStreamsWithinTheirBuffers)
{
    struct Case {
        const char* name;
        std::string body;
        std::string text;
    } cases[] = {
        {"body shorter than the header", bytes({0, 0, 0, 5}), ""},
        {"stored text", header(3) + "abc", "abc"},
        {"stored text longer than recorded", header(2) + "abc", "ab"},
        {"overlapping reference", header(5) + bytes({0x02, 'a', 0x04, 0x01}), "aaaaa"},
        {"reference cut at the recorded length", header(5) + bytes({0x02, 'a', 0xFC, 0x01}), "aaaaa"},
        {"reference before the start", header(10) + bytes({0x01, 0xFC, 0x05}), ""},
        {"reference reaching before the start later", header(10) + bytes({0x02, 'a', 0x00, 0x02}), "a"},
        {"reference at distance zero", header(10) + bytes({0x02, 'a', 0x00, 0x00}), "a"},
        {"truncated reference", header(10) + bytes({0x02, 'x', 0xFC}), "x"},
        {"stream that cannot fill the recorded length", header(50) + bytes({0x00, 'a', 'b'}), "ab"},
        {"control byte without items", header(50) + bytes({0x00}), ""},
    };
    for (const Case& c : cases) {
        // Every damaged case still returns true, and the output replaces "previous". It is cut at
        // the recorded length, so "abc" with length 2 gives "ab". It also stops where a reference
        // would read before the start, has distance zero, or is truncated.
        TString text("previous");
        ASSERT_TRUE(JX::decompressBody(bytesOf(c.body), c.body.size(), text)) << c.name;
        EXPECT_EQ(str(text), c.text) << c.name;
    }
}

TEST(TextCompression, RejectsHugeRecordedLength)
{
    // The first length is one past the bound, the second the largest a 32-bit header holds. Both
    // carry eight bytes of stream after the header, so the stream itself is not short.
    for (uint32_t length : {uint32_t(JX::maxUncompressedSize + 1), uint32_t(0xFFFFFFFF)}) {
        const std::string body = header(length) + bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
        TString text("previous");
        EXPECT_FALSE(JX::decompressBody(bytesOf(body), body.size(), text)) << length;
        EXPECT_EQ(str(text), "previous") << length;
    }
}

} // namespace
