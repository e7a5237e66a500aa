/*
 * Seals a text by optionally compressing it, scrambling the body with a backward XOR chain under a
 * key, escaping zero and 0xFF bytes, then appending an eight-digit hex checksum and an
 * eight-character trailer whose last character marks compression. Unsealing checks the checksum
 * while undoing the escapes, unscrambles, then decompresses when the trailer says so. Both
 * directions build their result in a separate string.
 */
#include "data/SealedText.h"

#include "core/ByteCursor.h"
#include "data/SealKey.h"
#include "data/TextCompression.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace JX {

namespace {

constexpr char magicPlain[] = "JXTXT1++";
constexpr size_t magicSize = 8;
constexpr size_t magicPrefixSize = 7; // "JXTXT1+": the last character tells the body's kind
// A trailer ending in '-' marks a compressed body; any other final character is read as plain.
constexpr char compressedMark = '-';
constexpr size_t checksumSize = 8;
// The escapes keep zero bytes out of the sealed text: 0 is written as FF FD and FF as FF FE.
constexpr uint8_t escapeByte = 0xFF;
constexpr uint8_t escapedZero = 0xFD;
constexpr uint8_t escapedEscape = 0xFE;

uint8_t* bytesOf(TString& text)
{
    return reinterpret_cast<uint8_t*>(text.buffer());
}

// The XOR chain runs from the last byte to the first; each step mixes in the
// previous scrambled byte, the next key character and the length.
enum class Direction { Scramble, Unscramble };

// Only the low eight bits of the size take part, so a 300-byte body mixes in 44. Scrambling
// carries each output byte forward and unscrambling each input byte, so both see the same
// scrambled byte and one undoes the other. An empty key adds zero bytes.
void runXorChain(uint8_t* body, size_t size, Direction direction, const TString& key)
{
    const auto n = static_cast<uint8_t>(size);
    uint8_t previous = n;
    size_t k = 0;
    for (size_t i = size; i-- > 0;) {
        const uint8_t keyByte = key.empty() ? 0 : static_cast<uint8_t>(key[k]);
        const uint8_t in = body[i];
        body[i] = static_cast<uint8_t>(previous ^ in ^ keyByte ^ n);
        previous = direction == Direction::Scramble ? body[i] : in;
        if (++k >= key.length())
            k = 0;
    }
}

uint32_t checksumOf(size_t length, uint32_t sum)
{
    // The product wraps modulo 2^32; a body of the bytes 0x41 0x42 sums to 131, giving 262,
    // written as 00000106.
    return static_cast<uint32_t>(length) * sum;
}

// Exactly eight uppercase hex digits; a lowercase or any other character fails the whole checksum.
bool parseChecksum(const char* digits, uint32_t& out)
{
    uint32_t value = 0;
    for (size_t i = 0; i < checksumSize; ++i) {
        const char c = digits[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        value = value << 4 | digit;
    }
    out = value;
    return true;
}

// Writes the escaped body, the checksum and the magic into sealed.
bool writeSealed(const TString& body, bool compressed, TString& sealed)
{
    const size_t length = body.length();
    // Each byte needs at most two output bytes, so this is the largest size the sealed text can
    // reach.
    if (!sealed.reserve(2 * length + checksumSize + magicSize))
        return false;
    uint8_t* out = bytesOf(sealed);
    size_t written = 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(body[i]);
        // The sum covers the scrambled bytes, so the checksum cannot tell a wrong key.
        sum += byte;
        if (byte == 0 || byte == escapeByte) {
            out[written++] = escapeByte;
            out[written++] = byte == 0 ? escapedZero : escapedEscape;
        } else {
            out[written++] = byte;
        }
    }
    sealed.setLength(written);
    sealed.appendFormat("%08X", checksumOf(length, sum));
    sealed.append(magicPlain, magicPrefixSize);
    sealed.append(compressed ? compressedMark : magicPlain[magicPrefixSize]);
    return true;
}

// Undoes the escapes into body; false when the escaped bytes or their checksum are damaged.
bool readEscaped(const char* escaped, size_t size, uint32_t expected, TString& body)
{
    // Unescaping never lengthens the text; an empty input passes only for checksum 00000000.
    if (size > 0 && !body.reserve(size))
        return false;
    uint8_t* out = bytesOf(body);
    ByteCursor in(escaped, size);
    size_t length = 0;
    uint32_t sum = 0;
    uint8_t byte = 0;
    while (in.readU8(byte)) {
        if (byte == escapeByte) {
            uint8_t code = 0;
            if (!in.readU8(code))
                return false;
            // Any code other than the zero code gives 0xFF; a lone escape at the end fails.
            byte = code == escapedZero ? 0 : escapeByte;
        }
        out[length++] = byte;
        sum += byte;
    }
    body.setLength(length);
    return checksumOf(length, sum) == expected;
}

} // namespace

bool seal(TString& text, bool compress)
{
    return seal(text, compress, SealKey::current());
}

bool seal(TString& text, bool compress, const TString& key)
{
    // The empty text has an empty body, compressed or not.
    TString body;
    if (compress && !text.empty()) {
        if (!compressBody(reinterpret_cast<const uint8_t*>(text.data()), text.length(), body))
            return false;
    } else if (!text.empty()) {
        body.assign(text);
        if (body.length() != text.length())
            return false;
    }
    runXorChain(bytesOf(body), body.length(), Direction::Scramble, key);
    TString sealed;
    if (!writeSealed(body, compress, sealed))
        return false;
    // The text is replaced only here, so every earlier failure leaves it unchanged.
    text = std::move(sealed);
    return true;
}

bool hasSealTrailer(const TString& text)
{
    const size_t size = text.length();
    // Only the seven-character prefix is compared; the final character may be anything.
    return size > magicSize && std::memcmp(text.data() + size - magicSize, magicPlain, magicPrefixSize) == 0;
}

bool unseal(TString& text)
{
    return unseal(text, SealKey::current());
}

bool unseal(TString& text, const TString& key)
{
    if (!hasSealTrailer(text))
        return true;
    const size_t size = text.length();
    // A trailer with no room for a checksum before it, a length from 9 to 15, is damaged.
    if (size < magicSize + checksumSize)
        return false;
    const bool compressed = text.last() == compressedMark;
    const size_t bodySize = size - magicSize - checksumSize;
    uint32_t expected = 0;
    TString body;
    if (!parseChecksum(text.data() + bodySize, expected)
        || !readEscaped(text.data(), bodySize, expected, body))
        return false;
    runXorChain(bytesOf(body), body.length(), Direction::Unscramble, key);
    if (!compressed) {
        text = std::move(body);
        return true;
    }
    return decompressBody(reinterpret_cast<const uint8_t*>(body.data()), body.length(), text);
}

} // namespace JX
