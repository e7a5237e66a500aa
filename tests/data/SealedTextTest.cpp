/*
 * Checks the sealed text container end to end through seal and unseal: a body of scrambled bytes
 * with 0xFF escapes, then eight upper-case hex checksum digits, then the magic "JXTXT1" and "++"
 * for plain or "+-" for compressed. The helpers copy std::string into TString and back through
 * TestBytes.h, so byte strings holding zeros can be passed. The tests start with hand-worked
 * vectors and round trips, then damage. A bad checksum makes unseal fail and keep its input, a
 * missing or altered trailer reads as plain text, and a damaged compressed stream yields what was
 * decoded. Tests without ScopedSealKey seal under whatever key the shared slot holds.
 */
#include "data/SealedText.h"
#include "data/SealKey.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using JX::TString;

std::string sealed(const std::string& text, bool compress)
{
    TString t = tstr(text);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void; a failed seal is reported and the text is returned as it stands.
    EXPECT_TRUE(JX::seal(t, compress));
    return str(t);
}

// Unseals into out; returns the result of unseal.
bool unsealed(const std::string& text, std::string& out)
{
    TString t = tstr(text);
    // unseal works in place, and out takes the text whatever the result, so failure cases can
    // check that the input was left unchanged.
    const bool ok = JX::unseal(t);
    out = str(t);
    return ok;
}

// The number of body bytes behind the escapes of a sealed text.
size_t bodyLength(const std::string& text)
{
    // Precondition: text holds at least the 16 trailing bytes of checksum and magic. Each 0xFF is
    // an escape that counts together with the byte after it as one body byte, so FF FD followed by
    // "00000000JXTXT1++" gives 1.
    size_t length = 0;
    for (size_t i = 0; i < text.size() - 16; ++i, ++length)
        if (static_cast<uint8_t>(text[i]) == 0xFF)
            ++i;
    return length;
}

// A container whose body unscrambles to the given bytes, marked compressed.
std::string withCompressedBody(const std::string& body)
{
    // Sealing as plain scrambles the body and writes its checksum. Turning the final '+' into '-'
    // then marks it compressed, and unseal still accepts it in
    // DamagedCompressedStreamGivesWhatWasProduced, so that mode byte lies outside the checksum.
    std::string s = sealed(body, false);
    s.back() = '-';
    return s;
}

// Vectors worked out by hand from the container's rules, so a text sealed by
// any correct implementation with the same key reads back here.
TEST(SealedText, MatchesHandComputedVectors)
{
    // In the last case the checksum 000000FF is 1 x 0xFF, taken over the scrambled byte before
    // escaping rather than over the escaped pair FF FE.
    struct Case {
        const char* name;
        const char* key;
        std::string text;
        std::string sealedText;
    } cases[] = {
        {"empty text", "ab", "", "00000000JXTXT1++"},
        // n = 3; 'H' 'i' '!' scramble from the end with key bytes 'a', 'b', 'a' to 62 48 40;
        // checksum 3 x (0x62 + 0x48 + 0x40) = 0x2BE.
        {"three bytes with a two-byte key", "ab", "Hi!", "bH@000002BEJXTXT1++"},
        // One byte: n = 1 = prev cancel, so the body is text XOR key: 'a' ^ 'a' = 0 is escaped.
        {"scrambled zero is escaped", "a", "a", bytes({0xFF, 0xFD}) + "00000000JXTXT1++"},
        {"scrambled FF is escaped", "a", "\x9E", bytes({0xFF, 0xFE}) + "000000FFJXTXT1++"},
    };
    for (const Case& c : cases) {
        // Each case seals under its own key; the slot goes back to its previous key when key
        // leaves scope at the end of the iteration.
        JX::ScopedSealKey key(c.key);
        EXPECT_EQ(sealed(c.text, false), c.sealedText) << c.name;
        std::string back;
        EXPECT_TRUE(unsealed(c.sealedText, back)) << c.name;
        EXPECT_EQ(back, c.text) << c.name;
    }
}

// An empty text still gets the full 16-byte trailer with checksum 0 in either mode, and both forms
// unseal to nothing.
TEST(SealedText, EmptyTextSealsToZeroChecksumAndBack)
{
    EXPECT_EQ(sealed("", false), "00000000JXTXT1++");
    EXPECT_EQ(sealed("", true), "00000000JXTXT1+-");
    for (const char* text : {"00000000JXTXT1++", "00000000JXTXT1+-"}) {
        // back starts non-empty so the check shows that unseal replaces it rather than leaving old
        // content.
        std::string back("previous");
        EXPECT_TRUE(unsealed(text, back)) << text;
        EXPECT_EQ(back, "") << text;
    }
}

TEST(SealedText, RoundTripsWithoutZeroBytes)
{
    // A fixed seed keeps the random cases the same on every run.
    std::mt19937 random(1234);
    std::string repetitive;
    while (repetitive.size() < 70000)
        repetitive
            += "<score name=\"player " + std::to_string(repetitive.size() % 13) + "\" value=\"120\"/>\n";
    struct Case {
        std::string name;
        std::string text;
    };
    std::vector<Case> cases;
    // Sizes sit on both sides of 16 and of 66, where TextCompressionTest shows stored bodies
    // giving way to back-references, plus one large input.
    for (size_t size : {1, 16, 17, 18, 65, 66, 67, 1000, 70000}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        cases.push_back({"random bytes of " + std::to_string(size), bytes});
        cases.push_back({"repetitive text of " + std::to_string(size), repetitive.substr(0, size)});
    }
    // Long runs of 0x00 and 0xFF send every byte through the escape path in both modes.
    cases.push_back({"zero and FF bytes", std::string(200, '\0') + std::string(200, '\xFF')});
    for (const Case& c : cases) {
        for (bool compress : {false, true}) {
            const std::string s = sealed(c.text, compress);
            const std::string where = c.name + (compress ? ", compressed" : ", plain");
            // No zero byte may appear anywhere in the output, whatever bytes went in.
            EXPECT_EQ(s.find('\0'), std::string::npos) << where;
            EXPECT_EQ(s.substr(s.size() - 8), compress ? "JXTXT1+-" : "JXTXT1++") << where;
            std::string back;
            EXPECT_TRUE(unsealed(s, back)) << where;
            EXPECT_EQ(back, c.text) << where;
        }
    }
    // Compressed through seal, the 70000-byte repetitive text must come out under half its size,
    // so compression is really applied on this path.
    EXPECT_LT(sealed(repetitive, true).size(), repetitive.size() / 2);
}

// A short compressed text is stored behind the 7-byte header of three filler bytes and a 4-byte
// length, so its body is 7 + n bytes after escapes; for example "x" gives 8.
TEST(SealedText, CompressedShortTextIsStoredWithItsHeader)
{
    for (const std::string& text :
        {std::string("x"), std::string("sixteen bytes!!!"), std::string(65, 'a')}) {
        const std::string s = sealed(text, true);
        EXPECT_EQ(s.substr(s.size() - 8), "JXTXT1+-") << text;
        EXPECT_EQ(bodyLength(s), 7 + text.size()) << text;
    }
}

// Texts without a valid trailer unseal successfully and come back unchanged: too short, another
// version digit, or lower-case magic.
TEST(SealedText, TextWithoutTrailerIsPlain)
{
    for (const char* text :
        {"", "JXTXT1++", "<settings/>", "short text JXTXT1", "00000000JXTXT2++", "00000000jxtxt1++"}) {
        std::string back;
        EXPECT_TRUE(unsealed(text, back)) << text;
        EXPECT_EQ(back, text);
    }
}

// A trailer that is present but invalid makes unseal fail and keep the input. The checksum must be
// exactly eight upper-case hex digits, an escape may not run into them, and an oversized recorded
// length in a compressed body is refused. Unlike the bare "JXTXT1++" above, "2BEJXTXT1++" counts
// as damaged.
TEST(SealedText, DamagedTextIsUnreadableAndKept)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"wrong checksum before the trailer", "hello world00000000JXTXT1++"},
        {"lower-case checksum digits", "bH@000002beJXTXT1++"},
        {"checksum with a non-digit", "bH@0000 2BEJXTXT1++"},
        {"trailer without a full checksum", "2BEJXTXT1++"},
        {"escape cut by the checksum", bytes({'a', 'b', 0xFF}) + "00000000JXTXT1++"},
        {"compressed body with huge recorded length",
            withCompressedBody(bytes({0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}))},
    };
    for (const Case& c : cases) {
        std::string back;
        EXPECT_FALSE(unsealed(c.text, back)) << c.name;
        EXPECT_EQ(back, c.text) << c.name;
    }
}

// Once the checksum and trailer hold, a broken compressed stream is not an error: unseal returns
// true with the bytes decoded before the break. For example, "abc" is shorter than the 7-byte
// header and gives empty text.
TEST(SealedText, DamagedCompressedStreamGivesWhatWasProduced)
{
    struct Case {
        const char* name;
        std::string body;
        std::string text;
    } cases[] = {
        {"body shorter than the header", "abc", ""},
        {"reference before the start", bytes({0, 0, 0, 10, 0, 0, 0, 0x02, 'a', 0x00, 0x05}), "a"},
        {"truncated reference", bytes({0, 0, 0, 10, 0, 0, 0, 0x06, 'a', 0x04, 0x01, 0x04}), "aaaaa"},
    };
    for (const Case& c : cases) {
        std::string back;
        EXPECT_TRUE(unsealed(withCompressedBody(c.body), back)) << c.name;
        EXPECT_EQ(back, c.text) << c.name;
    }
}

TEST(SealedText, AnyChangedBodyOrChecksumByteFails)
{
    const std::string s = sealed("<gameplay><cash value=\"1500\"/><mode value=\"2\"/></gameplay>", false);
    // Every byte before the magic, body and checksum digits alike, is altered by 1 and by 0x80,
    // and each change must make unseal fail. For example, +1 turns '9' into ':' and 'F' into 'G',
    // and neither is a checksum digit.
    for (size_t i = 0; i < s.size() - 8; ++i) {
        for (int delta : {1, 0x80}) {
            std::string damaged = s;
            damaged[i] = static_cast<char>(damaged[i] + delta);
            // Sealed text never holds a zero byte, so a change that would produce one is skipped.
            if (damaged[i] == '\0')
                continue;
            std::string back;
            EXPECT_FALSE(unsealed(damaged, back)) << "byte " << i << " changed by " << delta;
        }
    }
}

// The checksum is the byte count times the sum of the scrambled bytes, and a swap leaves both the
// same. The damaged text therefore unseals, but to different bytes.
TEST(SealedText, SwappedBodyBytesKeepTheChecksum)
{
    std::string s = sealed("swap me", false);
    // Two equal bytes would swap to the same text and prove nothing.
    ASSERT_NE(s[0], s[1]);
    std::swap(s[0], s[1]);
    std::string back;
    EXPECT_TRUE(unsealed(s, back));
    EXPECT_NE(back, "swap me");
}

TEST(SealedText, DamagedMagicReadsAsPlainText)
{
    const std::string s = sealed("plain after all", false);
    // Alters each of the seven magic bytes before the final mode byte. Any one of them breaks the
    // trailer, so unseal succeeds and returns the text unchanged, checksum digits included.
    for (size_t i = s.size() - 8; i < s.size() - 1; ++i) {
        std::string damaged = s;
        damaged[i] = 'x';
        std::string back;
        EXPECT_TRUE(unsealed(damaged, back)) << "magic byte " << i;
        EXPECT_EQ(back, damaged) << "magic byte " << i;
    }
}

// Inside the scope, text seals and unseals under the other key. Afterwards the slot holds the
// 40-character file key again, and sealing under it gives a different result.
TEST(SealedText, ScopedKeySealsWithAnotherKeyAndRestores)
{
    const std::string text = "query=scores&mode=2";
    std::string withQueryKey;
    {
        JX::ScopedSealKey key("q7Lm2xR9vTb");
        withQueryKey = sealed(text, false);
        std::string back;
        EXPECT_TRUE(unsealed(withQueryKey, back));
        EXPECT_EQ(back, text);
    }
    EXPECT_STREQ(JX::SealKey::current().c_str(), JX::SealKey::fileKey);
    EXPECT_EQ(std::strlen(JX::SealKey::fileKey), 40u);
    EXPECT_NE(sealed(text, false), withQueryKey);
}

// Passing the key to seal and unseal gives the same bytes as setting it in the shared slot, and
// the slot stays on the file key. hasSealTrailer follows the state: true after sealing, false once
// unsealed.
TEST(SealedText, ExplicitKeyMatchesTheSharedSlotAndLeavesItAlone)
{
    const std::string text = "cmd=xml&leaderboard=casino&salt=7";
    const TString queryKey("q7Lm2xR9vTb");
    std::string viaSlot;
    {
        JX::ScopedSealKey key(queryKey.c_str());
        viaSlot = sealed(text, false);
    }
    TString viaKey = tstr(text);
    ASSERT_TRUE(JX::seal(viaKey, false, queryKey));
    EXPECT_EQ(std::string(viaKey.data(), viaKey.length()), viaSlot);
    EXPECT_TRUE(JX::hasSealTrailer(viaKey));
    EXPECT_STREQ(JX::SealKey::current().c_str(), JX::SealKey::fileKey);

    ASSERT_TRUE(JX::unseal(viaKey, queryKey));
    EXPECT_EQ(std::string(viaKey.data(), viaKey.length()), text);
    EXPECT_FALSE(JX::hasSealTrailer(viaKey));
}

} // namespace
