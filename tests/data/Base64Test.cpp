/*
 * Tests the JX Base64 encoder and decoder in the standard and URL-safe forms. The cases cover the
 * RFC 4648 vectors, a round trip over every byte value, and a table of malformed inputs. Decoding
 * writes into a caller's TString: on success it replaces the content, and on failure it leaves the
 * content as it was.
 */
#include "data/Base64.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using JX::TString;

// Raw bytes paired with their expected encoding.
struct Vector {
    const char* bytes;
    const char* encoded;
};

// The test vectors of RFC 4648, section 10.
const Vector rfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesRfcVectors)
{
    for (const Vector& v : rfcVectors)
        EXPECT_EQ(str(JX::base64Encode(v.bytes, std::strlen(v.bytes))), v.encoded)
            << "bytes \"" << v.bytes << '"';
}

TEST(Base64, DecodesRfcVectors)
{
    for (const Vector& v : rfcVectors) {
        // Starting from other text shows that a decode replaces it, as the empty vector yields an
        // empty result.
        TString out("previous");
        ASSERT_TRUE(JX::base64Decode(v.encoded, std::strlen(v.encoded), out)) << v.encoded;
        EXPECT_EQ(str(out), v.bytes) << v.encoded;
    }
}

TEST(Base64, UrlFormReplacesPlusAndSlashAndKeepsPadding)
{
    // 0xFB 0xFF 0xBF encodes to "+/+/" in the standard alphabet; 0xFF alone needs padding.
    const unsigned char bytes[] = {0xFB, 0xFF, 0xBF, 0xFF};
    EXPECT_EQ(str(JX::base64Encode(bytes, sizeof bytes)), "+/+//w==");
    // The URL form differs only by - for + and _ for /, and keeps the = padding.
    EXPECT_EQ(str(JX::base64UrlEncode(bytes, sizeof bytes)), "-_-__w==");
    TString out;
    ASSERT_TRUE(JX::base64UrlDecode("-_-__w==", 8, out));
    EXPECT_EQ(out.length(), sizeof bytes);
    EXPECT_EQ(std::memcmp(out.data(), bytes, sizeof bytes), 0);
}

TEST(Base64, RoundTripsEveryByteValue)
{
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    // 254, 255 and 256 leave remainders 2, 0 and 1 modulo 3, so the last group gets one, no and
    // two padding characters.
    for (size_t size : {size_t(254), size_t(255), size_t(256)}) {
        const TString encoded = JX::base64Encode(bytes, size);
        TString decoded;
        ASSERT_TRUE(JX::base64Decode(encoded.data(), encoded.length(), decoded)) << size;
        ASSERT_EQ(decoded.length(), size);
        EXPECT_EQ(std::memcmp(decoded.data(), bytes, size), 0) << size;
    }
}

TEST(Base64, RejectsBadInputAndKeepsTarget)
{
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"length not a multiple of four", "Zm9vY"},
        {"missing padding", "Zg"},
        {"character outside the alphabet", "Zm9*"},
        {"url character in standard form", "-_-_"},
        {"padding in the middle", "Zg==Zm9v"},
        {"three padding characters", "Z==="},
        {"only padding", "===="},
        {"white space", "Zm9 "},
    };
    // Each bad text must fail and leave "kept" untouched.
    for (const Case& c : cases) {
        TString out("kept");
        EXPECT_FALSE(JX::base64Decode(c.text, std::strlen(c.text), out)) << c.name;
        EXPECT_EQ(str(out), "kept") << c.name;
    }
    TString out;
    // The URL decoder in turn rejects the standard alphabet's + and /.
    EXPECT_FALSE(JX::base64UrlDecode("+/+/", 4, out)) << "standard characters in url form";
}

} // namespace
